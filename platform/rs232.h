// Serial-port operations the link calls (POSIX termios underneath).
// Ports are numbered 1 to 20; the device name says which tty opens: "COMn" (as the
// port listing names it, see visa.h and the README), or an absolute device path.
// Every operation returns a status: >= 0 success (a byte count where noted), < 0 failure.
// A port that fails or vanishes (an adapter pulled out) is closed by the layer; from
// then on every operation on it returns RS232_ERROR_NOT_OPEN until it is opened again.
#pragma once

enum {
    LWRS_RECEIVE = 0x8000,   // receive event: at least the notify count of bytes waits
};

enum {
    RS232_ERROR_BAD_PORT = -2,        // port number outside 1 to 20
    RS232_ERROR_NOT_OPEN = -3,        // never opened, closed, or vanished
    RS232_ERROR_NO_DEVICE = -4,       // the device name names no serial port
    RS232_ERROR_OPEN_FAILED = -5,     // the device exists but cannot be opened or set up
    RS232_ERROR_BAD_SETTING = -6,     // unsupported baud rate, parity, data or stop bits
    RS232_ERROR_IO = -7,              // read or write failed (the port is then closed)
    RS232_ERROR_PORT_BUSY = -8,       // another program (or another port here) holds the device
};

typedef void (*ComCallbackPtr)(int portNumber, int eventMask, void *callbackData);

// parity 0 none, 1 odd, 2 even; dataBits 5 to 8; stopBits 1 or 2. The input queue
// holds inputQueueSize bytes (what does not fit waits in the driver). An open port is
// held for this program alone: opening a device that is already held fails with
// RS232_ERROR_PORT_BUSY.
int OpenComConfig(int portNumber, const char *deviceName, long baudRate, int parity,
                  int dataBits, int stopBits, int inputQueueSize, int outputQueueSize);
int CloseCom(int portNumber);
// Bytes taken into the output queue: all of them, waiting (bounded) for room, or none
// (a write longer than the queue is taken as far as it fits). What is taken reaches the
// peer whole even when the driver takes it in parts; while the rest of an earlier write
// cannot go (the peer reads nothing), further writes take nothing.
int ComWrt(int portNumber, const char *buffer, int count);
// Bytes read: fewer than count when the rest did not come within the read time-out (1 s).
int ComRd(int portNumber, char *buffer, int count);
int FlushInQ(int portNumber);
// FlushInQ once the line has fallen quiet: waits until no byte has come for quietSeconds
// (a line quiet since before the call does not wait), dropping what comes meanwhile, but
// no longer than timeoutSeconds. 1 when the line fell quiet, 0 when bytes still came at
// the time-out (the queue is emptied all the same). A memory port has no line: it is
// quiet at once.
int FlushInQWhenQuiet(int portNumber, double quietSeconds, double timeoutSeconds);
// Discards what still waits to be sent. On a pseudo-terminal every byte taken has
// already gone to the peer, so nothing is discarded.
int FlushOutQ(int portNumber);
// Bytes still waiting to be sent. A pseudo-terminal has no line: its queue is modelled
// as a line at the port's baud rate that sends what ComWrt took, one byte after another.
int GetOutQLen(int portNumber);
int GetInQLen(int portNumber);                               // bytes waiting to be read
// The callback runs from the event loop on the application's thread whenever at
// least notifyCount bytes wait (also when they already wait as it is installed), and
// again after each call that took bytes while enough still wait. While a message box
// waits it is held back, as the timers are. eventMask 0 removes it.
int InstallComCallback(int portNumber, int eventMask, int notifyCount, int eventCharacter,
                       ComCallbackPtr callback, void *callbackData);
