#include "relatorio/cabecalho.hpp"

#include "relatorio/logotipo.hpp"
#include "relatorio/saida_impressora.hpp"

#include <string>
#include <string_view>

namespace korventa {

namespace {

constexpr std::uint8_t esc = 0x1B;
constexpr std::uint8_t cr = 0x0D;
constexpr std::uint8_t lf = 0x0A;

// The box beside the logo, for pages of each density: the bit-image command of its rules,
// the number of six-column dot groups in a rule, the character its right side stands in and
// the two title lines (each beginning with the box's left side).
struct LarguraCabecalho {
    std::uint8_t regraBaixo, regraAlto; // the rule's dot columns, little-endian
    int grupos;
    int barraDireita;
    std::string_view titulo1, titulo2;
};

constexpr LarguraCabecalho larguraSimples{
    0x16, 0x01, 46, 47, "|            ENGENHARIA INDUSTRIAL", "|              METODOS E TEMPOS"};
constexpr LarguraCabecalho larguraDupla{
    0x0A, 0x01, 44, 45, "|           ENGENHARIA INDUSTRIAL", "|             METODOS E TEMPOS"};

class Cabecalho {
public:
    Cabecalho(Sistema& s, const LarguraCabecalho& l) : saida_(s.plataforma), l_(l) {}

    bool imprimir() {
        enviados_ = 0;
        saida_.enviar({0x12, esc, 'A', 0x08}); // no condensed print; lines of 8/72 inch
        faixa();
        regra(0x80); // the top dot of the band
        fimLinha();
        faixa();
        saida_.enviar(l_.titulo1);
        fimLinha();
        faixa();
        barraDireita();
        fimLinha();
        faixa();
        saida_.enviar('|');
        fimLinha();
        faixa();
        barraDireita();
        fimLinha();
        faixa();
        saida_.enviar(l_.titulo2);
        fimLinha();
        faixa();
        regra(0x01);               // the bottom dot
        saida_.enviar({esc, '2'}); // lines of 1/6 inch again
        fimLinha();
        return saida_.descarregar();
    }

private:
    // The next 197 columns of the logo.
    void faixa() {
        saida_.enviar({esc, 'K', colunasLogotipo % 256, colunasLogotipo / 256});
        saida_.enviar(logotipo().subspan(enviados_, colunasLogotipo));
        enviados_ += colunasLogotipo;
    }

    // A dotted rule: groups of a blank column and five dots, then a dot and the column
    // that closes the box's right end.
    void regra(std::uint8_t p) {
        saida_.enviar({esc, 'K', l_.regraBaixo, l_.regraAlto});
        for (int g = 0; g < l_.grupos; ++g) saida_.enviar({0x00, p, p, p, p, p});
        saida_.enviar({p, 0xE7});
    }

    void barraDireita() {
        saida_.repetir(' ', static_cast<std::size_t>(l_.barraDireita - 1));
        saida_.enviar('|');
    }

    void fimLinha() { saida_.enviar({cr, lf}); }

    SaidaImpressora saida_;
    const LarguraCabecalho& l_;
    std::size_t enviados_ = 0; // logo bytes already sent
};

} // namespace

bool imprimirCabecalho(Sistema& s, Densidade densidade) {
    Cabecalho c(s, densidade == Densidade::simples ? larguraSimples : larguraDupla);
    return c.imprimir();
}

} // namespace korventa
