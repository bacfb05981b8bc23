// Files of the batch tools. They go through the platform, as the program's own do: a name
// is matched without regard to case, only an ordinary file is read (a FIFO or a device is
// refused at once instead of waited on), and an output is written as one new version,
// through a symbolic link into the file it names, or straight into a character device or
// a FIFO (so /dev/stdout works); a directory is refused.
#pragma once

#include "linha/registros.hpp"
#include "plataforma/plataforma.hpp"

#include <cstdint>
#include <iosfwd>
#include <span>
#include <string>
#include <vector>

namespace korventa::ferramentas {

// What went wrong with a file, in the tools' words.
std::string descreverErroArquivo(int erro);

// The whole input file, at most `maximo` bytes; false, with the reason said on `erros`.
bool lerArquivo(plataforma::Plataforma& p, const std::string& nome, std::size_t maximo,
                std::string& conteudo, std::ostream& erros);

// The whole output file; false, with the reason said on `erros`. A failure leaves an old
// file as it was.
bool gravarArquivo(plataforma::Plataforma& p, const std::string& nome,
                   std::span<const std::uint8_t> bytes, std::ostream& erros);
bool gravarArquivo(plataforma::Plataforma& p, const std::string& nome, const std::string& texto,
                   std::ostream& erros);

// A set of output files put in place together (the pages of one drawing, the sources of one
// library): each is written whole to its temporary file and flushed to the disk as it
// comes, and only once every one is complete do they replace their old versions, so a full
// disk or any other failure on the way leaves every old file as it was. Renames in one
// directory hardly fail; if one does, colocar says which files were put in place. Files
// neither put in place nor kept are dropped when the set ends.
class GravacaoConjunta {
public:
    explicit GravacaoConjunta(plataforma::Plataforma& p) : p_(p) {}
    ~GravacaoConjunta();
    GravacaoConjunta(const GravacaoConjunta&) = delete;
    GravacaoConjunta& operator=(const GravacaoConjunta&) = delete;

    // One more file of the set; false, with the reason said on `erros`.
    bool acrescentar(const std::string& nome, std::span<const std::uint8_t> bytes,
                     std::ostream& erros);
    bool acrescentar(const std::string& nome, const std::string& texto, std::ostream& erros);
    // Every file in place, in the order given; false, saying on `erros` which were put in
    // place and which were not, when one cannot be.
    bool colocar(std::ostream& erros);
    // How many files colocar put in place, the first ones of the set.
    std::size_t colocados() const { return colocados_; }

private:
    struct Pendente {
        std::string nome;
        plataforma::Arquivo arquivo;
    };
    plataforma::Plataforma& p_;
    std::vector<Pendente> pendentes_;
    std::size_t colocados_ = 0;
};

// A .LIN file into `linha`; false, with the reason said on `erros`, when it holds no line.
// Records left over are ignored with a warning.
bool lerLinha(plataforma::Plataforma& p, const std::string& nome, LinhaMontagem& linha,
              std::ostream& erros);

} // namespace korventa::ferramentas
