// Test seam of the serial layer: a port held in memory instead of a tty, so tests and
// the fuzz target can put bytes into a port's input queue and read what was written,
// without a device or an event loop. Not for the application.
//
//   vx46r::serial::open_memory_port(3);              // port 3 is now open, empty
//   InstallComCallback(3, LWRS_RECEIVE, 20, 0x0A, cb, nullptr);
//   vx46r::serial::feed_memory_port(3, bytes, 40);   // runs cb as the event loop would
//   std::vector<unsigned char> out = vx46r::serial::take_memory_port_output(3);
#pragma once

#include <cstddef>
#include <functional>
#include <type_traits>
#include <vector>

namespace vx46r::serial {

// Opens port as an in-memory port (closing whatever it was) with the queue sizes given.
// The port behaves like an open tty port for every operation of rs232.h.
int open_memory_port(int port, int input_queue_size = 512, int output_queue_size = 512);
// Appends bytes to the input queue (as far as it holds them; the rest is dropped and
// the count taken returned), then delivers the receive callback as the event loop would.
std::size_t feed_memory_port(int port, const void *bytes, std::size_t count);
// Everything ComWrt accepted since the last call (FlushOutQ does not take it back).
std::vector<unsigned char> take_memory_port_output(int port);
// The lengths GetOutQLen reports, one per call, the last repeated (default: always 0).
void script_memory_port_out_queue(int port, std::vector<int> lengths);
// Makes ComWrt accept at most this many bytes per call (default: all).
void limit_memory_port_write(int port, int max_bytes_per_write);
// A tty port's driver takes only this many more bytes and then reports itself full,
// as a buffer the peer no longer empties does (-1: as the driver likes).
void limit_port_driver(int port, long bytes);
// The adapter is pulled out: the layer closes the port as it does for a tty.
void vanish_memory_port(int port);

// Runs observer(port) at every FlushInQWhenQuiet, before it waits (empty: none).
void observe_quiet_waits(std::function<void(int port)> observer);

// True while port is open (a vanished port is not).
bool port_is_open(int port);
// The device path a port was opened on ("" for a memory port or a closed one).
const char *port_device(int port);

// Runs the application thread's event loop for up to timeout_ms, returning early once
// done() is true. Returns done()'s last value. Creates the application object if none.
bool process_events_until(bool (*done)(void *), void *context, int timeout_ms);
template <class F> bool process_events_until(F &&done, int timeout_ms)
{
    using D = std::remove_reference_t<F>;
    return process_events_until([](void *c) { return bool((*static_cast<D *>(c))()); },
                                const_cast<void *>(static_cast<const void *>(&done)), timeout_ms);
}

}  // namespace vx46r::serial
