#include "cargos/arquivo_cargos.hpp"

#include "app/bytes.hpp"
#include "app/fim.hpp"
#include "app/sistema.hpp"
#include "plataforma/plataforma.hpp"

#include <array>
#include <vector>

namespace korventa {

using plataforma::Arquivo;
using plataforma::ModoArquivo;

void limparCargos(Sistema& s) {
    for (Cargo& c : s.listaCargos.cargos) c = Cargo{};
}

namespace {

// Reads up to n bytes; an input/output failure on the open file is a run-time error.
std::size_t lerOuTerminar(plataforma::Plataforma& p, Arquivo a, std::uint8_t* d, std::size_t n) {
    std::size_t lidos = 0;
    const int erro = p.lerArquivo(a, d, n, lidos);
    if (erro != 0) erroExecucao(erro);
    return lidos;
}

} // namespace

void carregarCargos(Sistema& s) {
    auto& p = s.plataforma;
    ListaCargos& lista = s.listaCargos;
    Arquivo a = plataforma::semArquivo;
    if (p.abrirArquivo(nomeArquivoCargos, ModoArquivo::leitura, a) != 0) {
        s.cargosDisponiveis = false;
        lista.quantidade = 0;
        return;
    }
    std::array<std::uint8_t, tamanhoCabecalhoCargos> cab{};
    if (lerOuTerminar(p, a, cab.data(), cab.size()) < cab.size()) {
        // Shorter than its header: no list at all, as if the file were missing.
        p.fecharArquivo(a);
        s.cargosDisponiveis = false;
        lista.quantidade = 0;
        return;
    }
    lista.cabecalho.dia = cab[0];
    lista.cabecalho.mes = cab[1];
    lista.cabecalho.ano = cab[2];
    lista.cabecalho.texto.ler(&cab[3]);
    s.cargosDisponiveis = true;

    // Entries from byte 48 on. A partial last entry and entries beyond the 75th are
    // ignored; a name length above 45 is taken as 45.
    lista.quantidade = 0;
    int erro = p.posicionarArquivo(a, tamanhoCargo);
    if (erro != 0) erroExecucao(erro);
    std::array<std::uint8_t, tamanhoCargo> reg{};
    while (lista.quantidade < maxCargos &&
           lerOuTerminar(p, a, reg.data(), reg.size()) == reg.size()) {
        Cargo& c = lista.cargos[++lista.quantidade];
        c.codigo = lerU16(&reg[0]);
        c.nome.ler(&reg[2]);
    }
    p.fecharArquivo(a);
}

int gravarCargos(Sistema& s) {
    auto& p = s.plataforma;
    const ListaCargos& lista = s.listaCargos;
    const std::size_t tamanho = tamanhoCargo * (lista.quantidade + 1u);
    if (p.espacoLivre("") < tamanho) return espacoInsuficiente;

    // The header, the filler (zeros), then the entries: one image written in one go.
    std::vector<std::uint8_t> imagem(tamanho, 0);
    imagem[0] = lista.cabecalho.dia;
    imagem[1] = lista.cabecalho.mes;
    imagem[2] = lista.cabecalho.ano;
    lista.cabecalho.texto.gravar(&imagem[3]);
    for (std::size_t i = 1; i <= lista.quantidade; ++i) {
        std::uint8_t* r = &imagem[tamanhoCargo * i];
        gravarU16(r, lista.cargos[i].codigo);
        lista.cargos[i].nome.gravar(r + 2);
    }

    // A failing write or close (a full disk) is reported like a failing create; the old
    // file stays as it was and the list stays in memory.
    if (p.gravarArquivoInteiro(nomeArquivoCargos, imagem) != 0) return gravacaoFalhou;
    s.cargosDisponiveis = true;
    return gravacaoEfetuada;
}

int procurarCargo(const Sistema& s, std::uint16_t codigo) {
    for (int i = 1; i <= s.listaCargos.quantidade; ++i) {
        if (s.listaCargos.cargos[static_cast<std::size_t>(i)].codigo == codigo) return i;
    }
    return 0;
}

} // namespace korventa
