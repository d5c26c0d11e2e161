// A pseudo-terminal whose far end a test holds and reads itself: a peer that reads only
// when told to, or never.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace vx46r::testing {

class pty_peer {
public:
    pty_peer()
    {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0)
            if (const char *name = ::ptsname(master_))
                path_ = name;
    }
    ~pty_peer()
    {
        if (master_ >= 0)
            ::close(master_);
    }
    pty_peer(const pty_peer &) = delete;
    pty_peer &operator=(const pty_peer &) = delete;

    bool ok() const { return !path_.empty(); }
    // The device the program under test opens.
    const std::string &path() const { return path_; }
    // Bytes the peer sends to the program.
    bool write(const void *bytes, std::size_t count) { return ::write(master_, bytes, count) == ssize_t(count); }
    // Everything that waits for the peer now.
    std::vector<uint8_t> read_all()
    {
        std::vector<uint8_t> out;
        uint8_t chunk[4096];
        ssize_t n;
        while ((n = ::read(master_, chunk, sizeof chunk)) > 0)
            out.insert(out.end(), chunk, chunk + n);
        return out;
    }

private:
    int master_ = -1;
    std::string path_;
};

}  // namespace vx46r::testing
