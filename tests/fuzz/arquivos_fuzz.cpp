// KORVENTA.CNF and KORVENTA.CAR readers over arbitrary bytes: the first byte picks the
// file, the rest is its content. Whatever the bytes, the reader must not crash, must not
// write outside a slot, and must leave the list within its bounds.
#include "cargos/arquivo_cargos.hpp"
#include "config/configuracao.hpp"
#include "estado/sistema.hpp"
#include "plataforma/memoria/memoria.hpp"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

using namespace korventa;

// One private directory for the run's files, made on first use and removed at the end. The
// working directory is left alone: the fuzzer's own paths (corpus, artifacts) may be
// relative to it.
class DiretorioPrivado {
public:
    DiretorioPrivado() {
        char modelo[] = "/tmp/korventa-fuzz-arquivos.XXXXXX";
        if (mkdtemp(modelo) == nullptr) std::abort();
        caminho_ = modelo;
    }
    ~DiretorioPrivado() {
        std::remove(arquivo(nomeArquivoCargos).c_str());
        std::remove(arquivo(nomeArquivoConfiguracao).c_str());
        rmdir(caminho_.c_str());
    }
    std::string arquivo(std::string_view nome) const { return caminho_ + "/" + std::string(nome); }

private:
    std::string caminho_;
};

const DiretorioPrivado& diretorio() {
    static const DiretorioPrivado d;
    return d;
}

// The headless platform with every file the program names taken from the private directory.
class PlataformaDiretorio final : public plataforma::PlataformaMemoria {
public:
    int abrirArquivo(std::string_view nome, plataforma::ModoArquivo modo,
                     plataforma::Arquivo& arquivo) override {
        return PlataformaMemoria::abrirArquivo(diretorio().arquivo(nome), modo, arquivo);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    if (tamanho == 0) return 0;
    const bool cargos = (dados[0] & 1) != 0;
    const DiretorioPrivado& d = diretorio();
    std::remove(d.arquivo(nomeArquivoCargos).c_str());
    std::remove(d.arquivo(nomeArquivoConfiguracao).c_str());
    if (FILE* f = std::fopen(
            d.arquivo(cargos ? nomeArquivoCargos : nomeArquivoConfiguracao).c_str(), "wb")) {
        std::fwrite(dados + 1, 1, tamanho - 1, f);
        std::fclose(f);
    }

    PlataformaDiretorio p;
    auto s = std::make_unique<Sistema>(p);
    plataforma::executarRoteiro(p, [&] {
        if (cargos) {
            carregarCargos(*s);
        } else {
            carregarConfiguracao(*s);
        }
    });
    const ListaCargos& l = s->listaCargos;
    if (l.quantidade > maxCargos || l.cabecalho.texto.comprimento > 25) std::abort();
    for (const Cargo& c : l.cargos) {
        if (c.nome.comprimento > 45) std::abort();
    }
    if (!cargos && s->configuracaoEncontrada != (tamanho - 1 >= tamanhoConfiguracao)) std::abort();
    return 0;
}
