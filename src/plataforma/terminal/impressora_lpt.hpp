// The printer on LPT1: the file named LPT1 in the current directory.
//
// A regular file (created when missing) collects the printer byte stream: bytes are
// appended and the printer is always ready. A character device (a symbolic link LPT1 to
// /dev/usb/lp0, say) is written raw, and its status is the parallel port's status byte
// from the LPGETSTATUS request; a device that has no port status (a serial line, /dev/null)
// counts as ready. A FIFO (read by a program that passes the jobs on, korventa-impressao
// --seguir) is ready while it has a reader: with none, it cannot be opened and reads not
// selected; a reader that goes away makes it not selected again, and a write then fails
// instead of ending the program by SIGPIPE. The file is opened at the first write or
// status request and kept open.
//
// Error codes: 5 (access denied) when LPT1 cannot be opened or created for writing, which
// covers a link to a device that is not there; 101 (write error) when a write fails or
// comes up short, a full disk included. The status of a LPT1 that cannot be opened is 0:
// not selected, so the program waits for it and reports the printer as not available.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace korventa::plataforma {

class ImpressoraLpt {
public:
    explicit ImpressoraLpt(std::string caminho = "LPT1");
    ~ImpressoraLpt();
    ImpressoraLpt(const ImpressoraLpt&) = delete;
    ImpressoraLpt& operator=(const ImpressoraLpt&) = delete;

    // 0, or the error code.
    int escrever(std::span<const std::uint8_t> bytes);
    // Selected 10h, paper out 20h, as the port reports them.
    std::uint8_t status();

private:
    std::string caminho_;
    int fd_ = -1;
    bool dispositivo_ = false;
    bool fifo_ = false;

    int abrir();
    // A FIFO whose every reader has closed it.
    bool semLeitor() const;
    void fechar();
};

} // namespace korventa::plataforma
