// macaco-arquivos: whether the files a run of the program left behind still load, each as
// the program reads it, and hold what only the program's own saves write.
//
//   macaco-arquivos FILE...
//
// A .LIN is read as the line reader reads it and must be its saved image again, byte for
// byte, with a date the line editor takes; KORVENTA.CAR must load as the job-position list
// with a header date the editor takes and be exactly its header and its entries;
// KORVENTA.CNF must load as the settings and be its 7 bytes. One line per fault on
// standard output; exit 0 when every file holds, 1 otherwise, 2 for a bad command line.
#include "cargos/arquivo_cargos.hpp"
#include "config/configuracao.hpp"
#include "estado/sistema.hpp"
#include "linha/formato_linha.hpp"
#include "nucleo/texto.hpp"
#include "plataforma/memoria/memoria.hpp"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace korventa;
namespace fs = std::filesystem;

bool terminaCom(std::string_view s, std::string_view fim) {
    return s.size() >= fim.size() && iguaisSemCaixa(s.substr(s.size() - fim.size()), fim);
}

std::string datas(std::uint8_t d, std::uint8_t m, std::uint8_t a) {
    if (diaValido(d) && mesValido(m) && anoValido(a)) return {};
    return "a date the editor refuses (" + std::to_string(d) + "/" + std::to_string(m) + "/" +
           std::to_string(a) + ")";
}

std::string linha(const std::vector<std::uint8_t>& bytes) {
    auto ops = std::make_unique<TabelaOperacoes>();
    const ConteudoLinha c = lerImagemLinha(bytes, *ops);
    if (!c.valido) return "does not load: shorter than the header";
    if (c.registrosIgnorados) return "does not load whole: records ignored";
    auto l = std::make_unique<LinhaMontagem>();
    l->cabecalho = c.cabecalho;
    l->operacoes = *ops;
    l->numOperacoes = static_cast<std::uint8_t>(c.numOperacoes);
    if (imagemGravacao(*l) != bytes) return "not the image the line's save writes";
    return datas(c.cabecalho.dia, c.cabecalho.mes, c.cabecalho.ano);
}

// The list and the settings are read through the program's own loaders, in the file's
// directory.
std::string cargos(const fs::path& arquivo, std::size_t tamanho) {
    plataforma::PlataformaMemoria p;
    auto s = std::make_unique<Sistema>(p);
    const fs::path antes = fs::current_path();
    fs::current_path(arquivo.parent_path().empty() ? "." : arquivo.parent_path());
    carregarCargos(*s);
    fs::current_path(antes);
    if (!s->cargosDisponiveis) return "does not load";
    if (tamanho != tamanhoCargo * (s->listaCargos.quantidade + 1u)) {
        return "not its header and its " + std::to_string(s->listaCargos.quantidade) +
               " entries (" + std::to_string(tamanho) + " bytes)";
    }
    const CabecalhoCargos& c = s->listaCargos.cabecalho;
    return datas(c.dia, c.mes, c.ano);
}

std::string configuracao(const fs::path& arquivo, const std::vector<std::uint8_t>& bytes) {
    plataforma::PlataformaMemoria p;
    auto s = std::make_unique<Sistema>(p);
    const fs::path antes = fs::current_path();
    fs::current_path(arquivo.parent_path().empty() ? "." : arquivo.parent_path());
    carregarConfiguracao(*s);
    fs::current_path(antes);
    if (!s->configuracaoEncontrada) return "does not load";
    if (bytes.size() != tamanhoConfiguracao) return "not 7 bytes";
    for (int i = 0; i < 3; ++i) {
        if (bytes[static_cast<std::size_t>(i)] > 1) return "a switch byte neither 0 nor 1";
    }
    return {};
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: macaco-arquivos FILE...\n", stderr);
        return 2;
    }
    plataforma::PlataformaMemoria p;
    bool bom = true;
    for (int i = 1; i < argc; ++i) {
        const fs::path arquivo = fs::absolute(argv[i]);
        const std::string nome = arquivo.filename().string();
        const plataforma::LeituraArquivo l = p.lerArquivoInteiro(arquivo.string(), 1 << 20);
        std::string falha;
        if (!l.aberto() || l.erroLeitura != 0) {
            falha = "cannot be read";
        } else if (terminaCom(nome, ".LIN")) {
            falha = linha(l.bytes);
        } else if (iguaisSemCaixa(nome, "KORVENTA.CAR")) {
            falha = cargos(arquivo, l.bytes.size());
        } else if (iguaisSemCaixa(nome, "KORVENTA.CNF")) {
            falha = configuracao(arquivo, l.bytes);
        }
        if (!falha.empty()) {
            std::printf("%s: %s\n", argv[i], falha.c_str());
            bom = false;
        }
    }
    return bom ? 0 : 1;
}
