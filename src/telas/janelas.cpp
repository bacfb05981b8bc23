#include "telas/janelas.hpp"

#include "nucleo/fim.hpp"
#include "telas/biblioteca_telas.hpp"
#include "telas/teclado.hpp"
#include "telas/video.hpp"

#include <algorithm>
#include <array>
#include <string>

namespace korventa {

using plataforma::Celula;

namespace {

// The ten error texts of the window unit, by code.
constexpr std::array<std::string_view, 10> textosErro{
    " , E EXCEDEU LIMITE JANELAS",
    " , E FALTOU MEMORIA",
    " JANELA NAO DEFINIDA",
    " JANELA JA DEFINIDA",
    " JANELA QUE EXCEDEU LIMITES DO VIDEO",
    " JANELA NAO ABERTA",
    " TELA NAO EXISTENTE",
    " JANELA JA ABERTA",
    " JANELA JA ATIVA",
    " JANELA NAO ATIVA",
};

Janela& janela(EstadoTelas& t, int slot) {
    return t.tabelaJanelas.janelas[slot];
}

void verificarErro(ContextoTelas& s, std::string_view operacao) {
    if (s.telas.erroJanela != 0 && s.telas.telaErroJanelaHabilitada) telaErroJanela(s, operacao);
}

std::uint8_t saturar(int v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0, 255));
}

Campo transladar(const Campo& c, int esquerda, int topo) {
    return Campo{c.tipo, saturar(c.coluna + esquerda - 1), saturar(c.linha + topo - 1),
                 c.comprimento};
}

int altura(const Janela& j) {
    return std::max(0, j.base - j.topo + 1);
}
int largura(const Janela& j) {
    return std::max(0, j.direita - j.esquerda + 1);
}

// A rectangle of a screen into a block, row by row; cells off the display read as blanks.
std::vector<Celula> copiarRetangulo(const Tela& t, int topo, int esquerda, int h, int w) {
    std::vector<Celula> bloco;
    bloco.reserve(static_cast<std::size_t>(h * w));
    for (int l = 0; l < h; ++l) {
        for (int c = 0; c < w; ++c) bloco.push_back(lerCelula(t, esquerda + c, topo + l));
    }
    return bloco;
}

// A block back into a rectangle; cells off the display are dropped.
void colarRetangulo(Tela& t, const std::vector<Celula>& bloco, int topo, int esquerda, int h,
                    int w) {
    if (bloco.size() < static_cast<std::size_t>(h * w)) return;
    for (int l = 0; l < h; ++l) {
        for (int c = 0; c < w; ++c) {
            gravarCelula(t, esquerda + c, topo + l, bloco[static_cast<std::size_t>(l * w + c)]);
        }
    }
}

void mostrarJanela(ContextoTelas& s, const Janela& j) {
    mostrarRetangulo(s, j.topo, j.esquerda, j.topo + altura(j) - 1, j.esquerda + largura(j) - 1);
}

std::vector<Campo> camposProprios(const EstadoTelas& t, const Janela& j) {
    std::vector<Campo> campos;
    for (int i = 0; i < j.quantidadeCampos; ++i) {
        campos.push_back(campoBiblioteca(t.biblioteca, j.posicaoCampos, i));
    }
    return campos;
}

void tornarAtuais(EstadoTelas& t, const std::vector<Campo>& campos, std::size_t quantidade,
                  int esquerda, int topo) {
    const std::size_t n =
        std::min({quantidade, campos.size(), static_cast<std::size_t>(maxCampos)});
    for (std::size_t i = 0; i < n; ++i)
        t.tabelaCampos.campos[i + 1] = transladar(campos[i], esquerda, topo);
    t.tabelaCampos.quantidade = static_cast<std::uint16_t>(n);
}

void colorirCamposJanela(ContextoTelas& s, const Janela& j) {
    const TabelaCores& cores = s.cores;
    bool iguais = true;
    for (int e = 1; e <= 4; ++e) iguais = iguais && cores[e] == j.corFundo;
    if (iguais) return;
    for (const Campo& proprio : camposProprios(s.telas, j)) {
        int cor = -1;
        switch (proprio.tipo) {
        case '#':
        case '$':
        case '{': cor = cores[TabelaCores::campoEntrada1]; break;
        case '@':
        case ';': cor = cores[TabelaCores::campoSaida1]; break;
        case '!':
        case '\\': cor = cores[TabelaCores::campoEntrada2]; break;
        case '}':
        case '&': cor = cores[TabelaCores::campoSaida2]; break;
        default: break;
        }
        if (cor < 0) continue;
        const Campo c = transladar(proprio, j.esquerda, j.topo);
        const CelulasCampo cc = celulasCampo(c);
        for (int i = 0; i < cc.comprimento; ++i) {
            celula(s.telas.telaRascunho, cc.coluna + i, cc.linha).atributo =
                static_cast<std::uint8_t>(cor);
        }
    }
}

int definir(ContextoTelas& s, std::uint8_t numero, std::uint8_t topo, std::uint8_t esquerda,
            bool guarda) {
    EstadoTelas& t = s.telas;
    if (slotJanela(t, numero) != 0) return erroJanelaJaDefinida;
    if (numero < 1 || numero > t.biblioteca.numTelas) return erroTelaNaoExistente;
    if (t.tabelaJanelas.quantidade >= maxJanelas) return erroLimiteJanelas;
    if (s.plataforma.maiorBlocoLivre() < 34) return erroFaltouMemoria;

    const int slot = ++t.tabelaJanelas.quantidade;
    Janela& j = janela(t, slot);
    j = Janela{};
    j.numero = numero;
    j.topo = topo;
    j.esquerda = esquerda;
    j.corTexto = s.cores[TabelaCores::texto];
    j.corDestaque = s.cores[TabelaCores::destaque];
    j.corFundo = s.cores[TabelaCores::fundo];
    j.guardaFundo = guarda;

    // The screen composed where the window lies.
    t.telaRascunho.celulas.fill(Celula{' ', j.corFundo});
    PinturaTela p;
    p.esquerda = esquerda;
    p.topo = topo;
    p.corTexto = j.corTexto;
    p.corDestaque = j.corDestaque;
    p.corFundo = j.corFundo;
    p.brancoNoFundo = true;
    std::size_t posicaoCampos = 0;
    if (pintarTextoTela(t.biblioteca, numero, t.telaRascunho, p, posicaoCampos)) {
        j.posicaoCampos = static_cast<std::uint32_t>(posicaoCampos);
        j.quantidadeCampos =
            static_cast<std::uint8_t>(contarCampos(t.biblioteca, posicaoCampos, 255));
    }

    // The extent: the fields and every character drawn.
    int maiorLinha = 0;
    int maiorFim = 0;
    for (const Campo& c : camposProprios(t, j)) {
        maiorLinha = std::max<int>(maiorLinha, c.linha);
        maiorFim = std::max(maiorFim, c.coluna + c.comprimento - 1);
    }
    int ultimaLinha = 0;
    int ultimaColuna = 0;
    for (int l = 1; l <= plataforma::linhasTela; ++l) {
        for (int c = 1; c <= plataforma::colunasTela; ++c) {
            if (celula(t.telaRascunho, c, l).caractere != ' ') {
                ultimaLinha = l;
                ultimaColuna = std::max(ultimaColuna, c);
            }
        }
    }
    const int base = std::max(topo - 1 + maiorLinha, ultimaLinha);
    const int direita = std::max(esquerda - 1 + maiorFim, ultimaColuna);
    colorirCamposJanela(s, j);
    if (direita < 1 || topo < 1 || direita > plataforma::colunasTela ||
        base > plataforma::linhasTela) {
        return erroLimitesVideo;
    }
    j.base = static_cast<std::uint8_t>(base);
    j.direita = static_cast<std::uint8_t>(direita);
    j.figura = copiarRetangulo(t.telaRascunho, j.topo, j.esquerda, altura(j), largura(j));
    return 0;
}

int abrir(ContextoTelas& s, std::uint8_t numero) {
    EstadoTelas& t = s.telas;
    const int slot = slotJanela(t, numero);
    if (slot == 0) return erroJanelaNaoDefinida;
    if (slot == t.janelaAtiva) return erroJanelaJaAtiva;
    for (int w = 1; w <= t.tabelaJanelas.quantidade; ++w) {
        if (janela(t, w).anterior == slot) return erroJanelaJaAberta;
    }
    if (s.plataforma.maiorBlocoLivre() < 4000) return erroFaltouMemoria;

    Janela& j = janela(t, slot);
    j.anterior = t.janelaAtiva;
    t.janelaAtiva = static_cast<std::uint8_t>(slot);
    if (j.anterior == 0) {
        j.camposRestaurar.assign(t.tabelaCampos.campos.begin(),
                                 t.tabelaCampos.campos.begin() + t.tabelaCampos.quantidade);
    } else {
        j.camposRestaurar = camposProprios(t, janela(t, j.anterior));
    }
    j.quantidadeRestaurar = t.tabelaCampos.quantidade;
    tornarAtuais(t, camposProprios(t, j), j.quantidadeCampos, j.esquerda, j.topo);
    ajustarCursor(s, 2);

    if (j.guardaFundo) {
        const std::uint32_t area = static_cast<std::uint32_t>(altura(j) * largura(j) * 2);
        if (s.plataforma.maiorBlocoLivre() < area) return erroFaltouMemoria;
        j.areaFundo = copiarRetangulo(t.telaEspelho, j.topo, j.esquerda, altura(j), largura(j));
        j.fundoGuardado = true;
    }
    colarRetangulo(t.telaEspelho, j.figura, j.topo, j.esquerda, altura(j), largura(j));
    mostrarJanela(s, j);
    return 0;
}

int fechar(ContextoTelas& s, std::uint8_t numero) {
    EstadoTelas& t = s.telas;
    const int slot = slotJanela(t, numero);
    if (slot == 0) return erroJanelaNaoDefinida;
    if (slot != t.janelaAtiva) return erroJanelaNaoAtiva;

    Janela& j = janela(t, slot);
    // What was typed into the window shows again at the next opening.
    j.figura = copiarRetangulo(t.telaEspelho, j.topo, j.esquerda, altura(j), largura(j));
    if (j.guardaFundo && j.fundoGuardado) {
        colarRetangulo(t.telaEspelho, j.areaFundo, j.topo, j.esquerda, altura(j), largura(j));
        j.areaFundo.clear();
        j.fundoGuardado = false;
        mostrarJanela(s, j);
    }
    t.janelaAtiva = j.anterior;
    if (j.anterior != 0) {
        const Janela& anterior = janela(t, j.anterior);
        tornarAtuais(t, j.camposRestaurar, j.quantidadeRestaurar, anterior.esquerda, anterior.topo);
        ajustarCursor(s, 2);
    } else {
        tornarAtuais(t, j.camposRestaurar, j.quantidadeRestaurar, 1, 1);
    }
    j.camposRestaurar.clear();
    j.quantidadeRestaurar = 0;
    j.anterior = 0;
    return 0;
}

int deletar(ContextoTelas& s, std::uint8_t numero) {
    EstadoTelas& t = s.telas;
    const int slot = slotJanela(t, numero);
    if (slot == 0) return erroJanelaNaoDefinida;
    // A window deleted while open is taken out of the chain of open windows, so that the
    // links of the others still name their slots after the table closes up.
    const std::uint8_t substituto = janela(t, slot).anterior;
    auto religar = [&](std::uint8_t a) -> std::uint8_t {
        if (a == slot) a = substituto;
        return a > slot ? static_cast<std::uint8_t>(a - 1) : a;
    };
    for (int w = 1; w <= t.tabelaJanelas.quantidade; ++w) {
        if (w != slot) janela(t, w).anterior = religar(janela(t, w).anterior);
    }
    t.janelaAtiva = religar(t.janelaAtiva);
    for (int w = slot; w < t.tabelaJanelas.quantidade; ++w)
        janela(t, w) = std::move(janela(t, w + 1));
    janela(t, t.tabelaJanelas.quantidade) = Janela{};
    --t.tabelaJanelas.quantidade;
    return 0;
}

int reposicionar(ContextoTelas& s, std::uint8_t numero, std::uint8_t topo, std::uint8_t esquerda) {
    EstadoTelas& t = s.telas;
    const int slot = slotJanela(t, numero);
    if (slot == 0) return erroJanelaNaoDefinida;
    if (slot != t.janelaAtiva) return erroJanelaNaoAberta;
    Janela& j = janela(t, slot);
    const int h = altura(j);
    const int w = largura(j);
    if (topo < 1 || esquerda < 1 || esquerda + w > 81 || topo + h > 26) return erroLimitesVideo;

    // The window as it stands now, moved to its new place in TelaRascunho.
    j.figura.clear();
    colarRetangulo(t.telaRascunho, copiarRetangulo(t.telaEspelho, j.topo, j.esquerda, h, w), topo,
                   esquerda, h, w);
    if (j.fundoGuardado) {
        colarRetangulo(t.telaEspelho, j.areaFundo, j.topo, j.esquerda, h, w);
        j.areaFundo.clear();
        j.fundoGuardado = false;
        mostrarJanela(s, j);
    }
    for (int n = 1; n <= t.tabelaCampos.quantidade; ++n) {
        Campo& c = t.tabelaCampos.campos[n];
        c.coluna = saturar(c.coluna + esquerda - j.esquerda);
        c.linha = saturar(c.linha + topo - j.topo);
    }
    j.topo = topo;
    j.esquerda = esquerda;
    j.base = static_cast<std::uint8_t>(topo + h - 1);
    j.direita = static_cast<std::uint8_t>(esquerda + w - 1);
    if (j.guardaFundo) {
        j.areaFundo = copiarRetangulo(t.telaEspelho, j.topo, j.esquerda, h, w);
        j.fundoGuardado = true;
    }
    j.figura = copiarRetangulo(t.telaRascunho, j.topo, j.esquerda, h, w);
    colarRetangulo(t.telaEspelho, j.figura, j.topo, j.esquerda, h, w);
    mostrarJanela(s, j);
    return 0;
}

} // namespace

std::string_view textoErroJanela(int codigo) {
    if (codigo < 1 || codigo > 10) return {};
    return textosErro[static_cast<std::size_t>(codigo - 1)];
}

int slotJanela(const EstadoTelas& t, int numero) {
    for (int w = 1; w <= t.tabelaJanelas.quantidade; ++w) {
        if (t.tabelaJanelas.janelas[w].numero == numero) return w;
    }
    return 0;
}

void DEFINIR(ContextoTelas& s, std::uint8_t numero, std::uint8_t topo, std::uint8_t esquerda,
             bool guardaFundo) {
    s.telas.erroJanela = static_cast<std::uint8_t>(definir(s, numero, topo, esquerda, guardaFundo));
    verificarErro(s, "DEFINIR");
}

void ABRIR(ContextoTelas& s, std::uint8_t numero) {
    s.plataforma.telaMostrada(numero);
    s.telas.erroJanela = static_cast<std::uint8_t>(abrir(s, numero));
    verificarErro(s, "ABRIR");
}

void FECHAR(ContextoTelas& s, std::uint8_t numero) {
    s.telas.erroJanela = static_cast<std::uint8_t>(fechar(s, numero));
    verificarErro(s, "FECHAR");
}

void DELETAR(ContextoTelas& s, std::uint8_t numero) {
    s.telas.erroJanela = static_cast<std::uint8_t>(deletar(s, numero));
    verificarErro(s, "DELETAR");
}

void REPOSICIONAR(ContextoTelas& s, std::uint8_t numero, std::uint8_t topo, std::uint8_t esquerda) {
    s.telas.erroJanela = static_cast<std::uint8_t>(reposicionar(s, numero, topo, esquerda));
    verificarErro(s, "REPOSICIONAR");
}

void fecharJanelas(ContextoTelas& s) {
    EstadoTelas& t = s.telas;
    // The chain of open windows is at most as long as the table.
    for (int i = 0; i <= maxJanelas && t.janelaAtiva != 0; ++i) {
        if (t.janelaAtiva > t.tabelaJanelas.quantidade) {
            t.janelaAtiva = 0;
            break;
        }
        FECHAR(s, janela(t, t.janelaAtiva).numero);
    }
}

void deletarJanelas(ContextoTelas& s) {
    EstadoTelas& t = s.telas;
    while (t.tabelaJanelas.quantidade > 0) DELETAR(s, janela(t, t.tabelaJanelas.quantidade).numero);
    t.janelaAtiva = 0;
}

void ajustarCursor(ContextoTelas& s, int modo) {
    if (modo == 1) s.plataforma.mostrarCursor(true);
    if (modo == 2) s.plataforma.mostrarCursor(false);
}

void telaErroJanela(ContextoTelas& s, std::string_view operacao) {
    plataforma::Plataforma& p = s.plataforma;
    constexpr std::uint8_t moldura = 0x70; // black on light grey
    p.escreverCelula(10, 10, {0xDA, moldura});
    p.escreverCelula(70, 10, {0xBF, moldura});
    p.escreverCelula(10, 17, {0xC0, moldura});
    p.escreverCelula(70, 17, {0xD9, moldura});
    for (int c = 11; c <= 69; ++c) {
        p.escreverCelula(c, 10, {0xC4, moldura});
        p.escreverCelula(c, 17, {0xC4, moldura});
    }
    for (int l = 11; l <= 16; ++l) {
        p.escreverCelula(10, l, {0xB3, moldura});
        p.escreverCelula(70, l, {0xB3, moldura});
    }
    p.consoleJanela(11, 11, 69, 16);
    p.consoleCorFundo(7);
    p.consoleLimpar();
    p.consoleCorTexto(0);
    p.consoleIrPara(1, 1);
    p.consoleEscrever(" ERRO UNIT TELAS6J :");
    std::string texto =
        "TENTOU " + std::string(operacao) + std::string(textoErroJanela(s.telas.erroJanela)) + " !";
    texto.resize(std::min<std::size_t>(texto.size(), 80));
    p.consoleIrPara(std::max(1, (60 - static_cast<int>(texto.size())) / 2), 3);
    p.consoleEscrever(texto);
    p.consoleCorTexto(15);
    p.consoleCorFundo(1);
    p.consoleIrPara(1, 6);
    p.consoleEscrever(std::string(58, ' '));
    p.consoleIrPara(1, 6);
    p.consoleEscrever("               Qualquer tecla para sair\a\a");
    aguardarTeclaPressionada(s);
    p.consoleJanela(1, 1, plataforma::colunasTela, plataforma::linhasTela);
    ajustarCursor(s, 1);
    terminarPrograma(0);
}

} // namespace korventa
