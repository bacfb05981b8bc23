#include "linha/arquivo_linha.hpp"

#include "app/fim.hpp"
#include "app/sistema.hpp"
#include "linha/formato_linha.hpp"
#include "plataforma/plataforma.hpp"

#include <algorithm>
#include <cctype>
#include <vector>

namespace korventa {

using plataforma::Arquivo;
using plataforma::ModoArquivo;

void limparOperacoes(Sistema& s) {
    for (Operacao& op : s.linha.operacoes) op = Operacao{};
}

namespace {

std::string caminhoLinha(std::string_view diretorio, std::string_view nome) {
    std::string c(diretorio);
    c += nome;
    c += ".LIN";
    return c;
}

} // namespace

bool carregarLinha(Sistema& s, std::string_view diretorio, std::string_view nome) {
    auto& p = s.plataforma;
    LinhaMontagem& linha = s.linha;
    Arquivo a = plataforma::semArquivo;
    if (p.abrirArquivo(caminhoLinha(diretorio, nome), ModoArquivo::leitura, a) != 0) {
        linha.numOperacoes = 0;
        return false;
    }
    // Never more than the format can hold is read: the header record, 225 operations, and
    // one byte more to tell that records were left over.
    constexpr std::size_t maximo = tamanhoOperacao * (maxOperacoesLinha + 1) + 1;
    std::vector<std::uint8_t> imagem(maximo);
    std::size_t total = 0;
    while (total < maximo) {
        std::size_t lidos = 0;
        const int erro = p.lerArquivo(a, imagem.data() + total, maximo - total, lidos);
        if (erro != 0) erroExecucao(erro);
        if (lidos == 0) break;
        total += lidos;
    }
    p.fecharArquivo(a);
    imagem.resize(total);
    const ConteudoLinha c = lerImagemLinha(imagem, linha.operacoes);
    if (!c.valido) {
        // Shorter than its header: a file that cannot be read.
        linha.numOperacoes = 0;
        return false;
    }
    linha.cabecalho = c.cabecalho;
    linha.numOperacoes = static_cast<std::uint8_t>(c.numOperacoes);
    s.resultadoDisponivel = false;
    s.linhaDisponivel = true;
    return true;
}

bool espacoSuficiente(Sistema& s) {
    const std::uint64_t necessario = (s.linha.numOperacoes + 1ull) * 128ull;
    return s.plataforma.espacoLivre(s.linha.diretorioLinha.vista()) >= necessario;
}

int gravarLinha(Sistema& s) {
    if (!espacoSuficiente(s)) return linhaSemEspaco;
    auto& p = s.plataforma;
    const LinhaMontagem& linha = s.linha;
    const std::vector<std::uint8_t> imagem =
        imagemLinha(linha.cabecalho, linha.operacoes, linha.numOperacoes);
    Arquivo a = plataforma::semArquivo;
    if (p.abrirArquivo(caminhoLinha(linha.diretorioLinha.vista(), linha.nomeLinha.vista()),
                       ModoArquivo::gravacao, a) != 0) {
        return linhaNaoGravada;
    }
    // A failing write or close (a full disk) leaves the old file as it was and the line in
    // memory; it is reported like a file that cannot be created.
    if (p.escreverArquivo(a, imagem.data(), imagem.size()) != 0) {
        p.descartarArquivo(a);
        return linhaNaoGravada;
    }
    if (p.fecharArquivo(a) != 0) return linhaNaoGravada;
    return linhaGravada;
}

void listarLinhas(Sistema& s, std::string_view diretorio, ListaArquivosLinha& lista) {
    lista = ListaArquivosLinha{};
    std::vector<std::string> nomes;
    for (const std::string& arquivo : s.plataforma.listarArquivos(diretorio, "*.LIN")) {
        const std::string nome = arquivo.substr(0, arquivo.find('.'));
        if (nome.size() <= 8) nomes.push_back(nome);
    }
    std::sort(nomes.begin(), nomes.end(), [](const std::string& a, const std::string& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                            [](char x, char y) {
                                                return std::toupper(static_cast<unsigned char>(x)) <
                                                       std::toupper(static_cast<unsigned char>(y));
                                            });
    });
    for (const std::string& nome : nomes) {
        if (lista.quantidade == maxArquivosLinha) break;
        lista.nomes[static_cast<std::size_t>(++lista.quantidade)].atribuir(nome);
    }
}

std::string removerBrancos(std::string_view texto) {
    std::string r;
    for (char c : texto) {
        if (c != ' ') r += c;
    }
    return r;
}

} // namespace korventa
