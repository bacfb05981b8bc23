// Test helpers of the reports: a system over a headless platform whose printer can be made
// to refuse bytes or to report itself not ready, with the program's own screens and
// templates loaded.
#pragma once

#include "estado/sistema.hpp"
#include "leitor_impressao.hpp"
#include "plataforma/memoria/memoria.hpp"
#include "relatorio/biblioteca_relatorios.hpp"
#include "telas/biblioteca_telas.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace korventa::teste {

class PlataformaImpressora : public plataforma::PlataformaMemoria {
public:
    // Bytes the printer takes before it refuses a write (the write that would pass the
    // limit is refused whole).
    std::size_t aceitarAte = std::numeric_limits<std::size_t>::max();
    // Status readings answered as the schedule says; after them the printer is not selected.
    // Negative: no limit.
    long leiturasProntas = -1;
    // Not selected, while writes are still taken.
    bool fingirParada = false;

    int escreverImpressora(std::span<const std::uint8_t> bytes) override {
        ++escritas;
        if (bytesImpressora().size() + bytes.size() > aceitarAte) return plataforma::erro::escrita;
        return PlataformaMemoria::escreverImpressora(bytes);
    }
    std::uint8_t statusImpressora() override {
        if (fingirParada) return plataforma::statusImpressoraParada;
        if (leiturasProntas == 0) return plataforma::statusImpressoraParada;
        if (leiturasProntas > 0) --leiturasProntas;
        return PlataformaMemoria::statusImpressora();
    }
    int escritas = 0;
};

struct AmbienteRelatorio {
    PlataformaImpressora p;
    std::unique_ptr<Sistema> sistema = std::make_unique<Sistema>(p);
    Sistema& s = *sistema;

    // The program's libraries, from the build's data directory.
    void carregarBibliotecas() {
        carregarTelas(s, "TELAS.LKD");
        carregarBibliotecaRelatorios(s, nomeArquivoRelatorios);
    }
    Impressao impressao() const { return lerImpressao(p.bytesImpressora()); }
    // Runs `f`; the exit code when it ends the program (124 when the keys ran out), -1 when
    // it returns.
    int rodar(const std::function<void()>& f) {
        bool voltou = false;
        const int codigo = plataforma::executarRoteiro(p, [&] {
            f();
            voltou = true;
        });
        return voltou ? -1 : codigo;
    }
    // The characters of cells coluna..coluna+n-1 of a display row.
    std::string tela(int coluna, int linha, int n) const {
        std::string r;
        for (int i = 0; i < n; ++i)
            r += static_cast<char>(p.lerCelula(coluna + i, linha).caractere);
        return r;
    }
};

// The bytes of a template library: modelo() starts a template with its width, corpo() its
// body bytes, campos() ends the body, campo() adds a field, fim() ends the library.
class BibliotecaModelos {
public:
    BibliotecaModelos& modelo(int largura) {
        bytes_.push_back(0x9D);
        bytes_.push_back(static_cast<std::uint8_t>(largura));
        return *this;
    }
    BibliotecaModelos& corpo(std::initializer_list<std::uint8_t> b) {
        bytes_.insert(bytes_.end(), b);
        return *this;
    }
    BibliotecaModelos& texto(std::string_view t) {
        for (char c : t) bytes_.push_back(static_cast<std::uint8_t>(c));
        return *this;
    }
    BibliotecaModelos& campos() { return corpo({0x9E}); }
    BibliotecaModelos& campo(char tipo, int coluna, int linha, int largura) {
        return corpo({static_cast<std::uint8_t>(tipo), static_cast<std::uint8_t>(coluna),
                      static_cast<std::uint8_t>(linha), static_cast<std::uint8_t>(largura)});
    }
    std::vector<std::uint8_t> fim() const {
        std::vector<std::uint8_t> r = bytes_;
        r.push_back(0x9F);
        return r;
    }

private:
    std::vector<std::uint8_t> bytes_;
};

// The characters of line `linha` of the page buffer, columns 1..n.
inline std::string linhaPagina(const Sistema& s, int linha, int n) {
    std::string r;
    for (int c = 1; c <= n; ++c) r += static_cast<char>(s.pagina.em(c, linha).caractere);
    return r;
}

} // namespace korventa::teste
