#include "cargos/arquivo_cargos.hpp"

#include "estado/sistema.hpp"
#include "nucleo/bytes.hpp"
#include "nucleo/fim.hpp"
#include "plataforma/plataforma.hpp"

#include <array>
#include <vector>

namespace korventa {

using plataforma::Arquivo;
using plataforma::ModoArquivo;

void limparCargos(Sistema& s) {
    for (Cargo& c : s.listaCargos.cargos) c = Cargo{};
}

void carregarCargos(Sistema& s) {
    ListaCargos& lista = s.listaCargos;
    // Never more than the header record, the 75 entries and one byte more, to tell that
    // entries were left over, is read.
    constexpr std::size_t tamanhoCompleto = tamanhoCargo * (maxCargos + 1u);
    const plataforma::LeituraArquivo l =
        s.plataforma.lerArquivoInteiro(nomeArquivoCargos, tamanhoCompleto + 1);
    lista.excedentes = false;
    if (l.aberto() && l.erroLeitura != 0) erroExecucao(l.erroLeitura);
    if (!l.aberto() || l.bytes.size() < tamanhoCabecalhoCargos) {
        // Missing, or shorter than its header: no list at all.
        s.cargosDisponiveis = false;
        lista.quantidade = 0;
        return;
    }
    const std::uint8_t* cab = l.bytes.data();
    lista.cabecalho.dia = cab[0];
    lista.cabecalho.mes = cab[1];
    lista.cabecalho.ano = cab[2];
    lista.cabecalho.texto.ler(&cab[3]);
    s.cargosDisponiveis = true;

    // Entries from byte 48 on. A partial last entry and entries beyond the 75th are
    // ignored; a name length above 45 is taken as 45.
    lista.quantidade = 0;
    for (std::size_t inicio = tamanhoCargo;
         lista.quantidade < maxCargos && inicio + tamanhoCargo <= l.bytes.size();
         inicio += tamanhoCargo) {
        const std::uint8_t* reg = &l.bytes[inicio];
        Cargo& c = lista.cargos[++lista.quantidade];
        c.codigo = lerU16(&reg[0]);
        c.nome.ler(&reg[2]);
    }
    lista.excedentes = l.bytes.size() > tamanhoCompleto;
}

ResultadoGravacao gravarCargos(Sistema& s) {
    auto& p = s.plataforma;
    const ListaCargos& lista = s.listaCargos;
    const std::size_t tamanho = tamanhoCargo * (lista.quantidade + 1u);
    if (p.espacoLivre("") < tamanho) return ResultadoGravacao::semEspaco;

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
    if (p.gravarArquivoInteiro(nomeArquivoCargos, imagem) != 0)
        return ResultadoGravacao::naoGravado;
    s.cargosDisponiveis = true;
    return ResultadoGravacao::gravado;
}

int procurarCargo(const Sistema& s, std::uint16_t codigo) {
    for (int i = 1; i <= s.listaCargos.quantidade; ++i) {
        if (s.listaCargos.cargos[i].codigo == codigo) return i;
    }
    return 0;
}

} // namespace korventa
