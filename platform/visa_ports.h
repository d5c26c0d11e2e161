// Which serial devices this PC has and the COM number each one goes by. Shared by the
// port listing (visa.h), the serial layer (rs232.h, to open "COMn") and the simulator
// (which publishes its pseudo-terminals here). Our own internals; the application
// sees only visa.h and rs232.h.
//
// The number rule (also in the README):
//   COM1  to COM4   on-board UARTs ttyS0 to ttyS3 that have a real UART behind them
//   COM5  to COM12  USB serial adapters ttyUSB0 to ttyUSB7
//   COM13 to COM16  USB modem-class adapters ttyACM0 to ttyACM3
//   COM17 to COM20  virtual ports published by the simulator
// The kernel's active console is never listed, whatever its number.
// A number follows from the kernel's device name alone, so it stays while the device
// stays plugged in and comes back the same for the same devices on every start.
#pragma once

#include <string>
#include <vector>

namespace vx46r::ports {

constexpr int first_virtual_com = 17;
constexpr int last_virtual_com = 20;

struct Serial_Port {
    int com = 0;               // 1 to 20
    std::string device;        // path that opens it
    std::string kernel_name;   // "ttyUSB0", or "virtual" for a published port
};

// Where the listing looks: a fake tree in tests, "/sys" and "/dev" otherwise; and
// where the user's own places are (user_places.h), never $TMPDIR or $XDG_RUNTIME_DIR.
struct Roots {
    std::string sys = "/sys";
    std::string dev = "/dev";
    std::string publish;       // "" = publish_dir()'s default
    std::string tmp = "/tmp";
};
void set_roots(const Roots &roots);
void reset_roots();
Roots roots();

// The directory virtual ports are published in: $VX46R_PORT_DIR when set, else
// "ports" in the user's first place (user_places.h). "" when there is no place yet.
std::string publish_dir();

// Every port present now, in ascending COM number.
std::vector<Serial_Port> list_serial_ports();
// The device of COM n, "" when it is not present.
std::string device_for_com(int com);

// A virtual port published for as long as the object lives. Publishing takes a lock
// on the entry, so an entry left by a simulator that died is not listed. Without
// $VX46R_PORT_DIR the listing reads the ports of every place of the user, so a number
// is taken only when no place has a live entry for it; publishers take their numbers
// one at a time, and one that waits a few seconds for its turn fails, saying why.
class Published_Port {
public:
    // com 0 takes the first free number of COM17 to COM20. ok() tells whether it worked.
    Published_Port(const std::string &device, int com = 0);
    ~Published_Port();
    Published_Port(const Published_Port &) = delete;
    Published_Port &operator=(const Published_Port &) = delete;
    bool ok() const { return fd_ >= 0; }
    int com() const { return com_; }
    const std::string &error() const { return error_; }

private:
    int fd_ = -1;
    int com_ = 0;
    std::string path_;
    std::string error_;
};

}  // namespace vx46r::ports
