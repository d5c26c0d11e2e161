// The application's end of the simulator's line, driven by hand: a raw tty opened on
// the bus's port, with bounded reads, so the simulator is tested without the serial
// layer in between.
#pragma once

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <termios.h>
#include <unistd.h>
#include <vector>

#include "sim_bus.h"

namespace vx46r::sim::testing {

using Bytes = std::vector<uint8_t>;

inline Bytes bytes_of(const Frame_Bytes &f)
{
    return Bytes(f.begin(), f.end());
}

class Raw_Line {
public:
    explicit Raw_Line(const std::string &path)
    {
        fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        termios t;
        if (fd_ >= 0 && ::tcgetattr(fd_, &t) == 0) {
            ::cfmakeraw(&t);
            ::tcsetattr(fd_, TCSANOW, &t);
        }
    }
    ~Raw_Line()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Raw_Line(const Raw_Line &) = delete;
    Raw_Line &operator=(const Raw_Line &) = delete;

    bool ok() const { return fd_ >= 0; }
    int fd() const { return fd_; }

    void write(const Bytes &bytes) const
    {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t w = ::write(fd_, bytes.data() + done, bytes.size() - done);
            if (w > 0)
                done += std::size_t(w);
            else if (w < 0 && errno != EAGAIN && errno != EINTR)
                return;
        }
    }
    void write(const Frame_Bytes &f) const { write(bytes_of(f)); }

    // A client that writes and never reads: the frame again and again until the line
    // takes no more for 100 ms (the far side has stopped reading), `limit` bytes are out
    // or half a second has passed.
    std::size_t flood(const Frame_Bytes &f, std::size_t limit = 1 << 20) const
    {
        std::size_t done = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
        while (done < limit && std::chrono::steady_clock::now() < deadline) {
            const std::size_t at = done % f.size();
            const ssize_t w = ::write(fd_, f.data() + at, f.size() - at);
            if (w > 0) {
                done += std::size_t(w);
                continue;
            }
            if (w < 0 && errno == EINTR)
                continue;
            pollfd p{fd_, POLLOUT, 0};
            if (w == 0 || errno != EAGAIN || ::poll(&p, 1, 100) <= 0)
                break;
        }
        return done;
    }

    // Up to `count` bytes, returning as soon as they are in or `timeout_ms` has passed.
    Bytes read(std::size_t count, int timeout_ms) const
    {
        Bytes got;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        while (got.size() < count) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  deadline - std::chrono::steady_clock::now())
                                  .count();
            if (left < 0)
                break;
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, int(left) + 1) <= 0)
                break;
            uint8_t buf[256];
            const ssize_t n = ::read(fd_, buf, std::min(sizeof buf, count - got.size()));
            if (n <= 0) {
                if (n < 0 && (errno == EAGAIN || errno == EINTR))
                    continue;
                break;
            }
            got.insert(got.end(), buf, buf + n);
        }
        return got;
    }

    // One frame's worth, or what came of it.
    Bytes read_frame(int timeout_ms = 1000) const { return read(frame_length, timeout_ms); }

private:
    int fd_ = -1;
};

}  // namespace vx46r::sim::testing
