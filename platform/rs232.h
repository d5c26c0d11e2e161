// Serial-port operations the link calls (POSIX termios underneath).
// Ports are numbered 1 to 20; the device name says which tty opens.
#pragma once

enum {
    LWRS_RECEIVE = 0x8000,   // receive event: at least the notify count of bytes waits
};

typedef void (*ComCallbackPtr)(int portNumber, int eventMask, void *callbackData);

int OpenComConfig(int portNumber, const char *deviceName, long baudRate, int parity,
                  int dataBits, int stopBits, int inputQueueSize, int outputQueueSize);
int CloseCom(int portNumber);
int ComWrt(int portNumber, const char *buffer, int count);   // bytes taken into the output queue
int ComRd(int portNumber, char *buffer, int count);          // bytes read
int FlushInQ(int portNumber);
int FlushOutQ(int portNumber);
int GetOutQLen(int portNumber);                              // bytes still waiting to be sent
// The callback runs from the event loop on the application's thread whenever at
// least notifyCount bytes wait.
int InstallComCallback(int portNumber, int eventMask, int notifyCount, int eventCharacter,
                       ComCallbackPtr callback, void *callbackData);
