// The title a print job gets from its report: the first words below the letterhead.
#include "impressao/destinos.hpp"
#include "impressao/fluxo_teste.hpp"

#include <gtest/gtest.h>

#include <string>

namespace korventa::impressao {
namespace {

using teste::Bytes;
using teste::CR;
using teste::FF;
using teste::Fluxo;

std::string titulo(const Bytes& pagina) {
    Fluxo f;
    f.bytes(teste::cabecalho(true, Bytes(7 * 197, 0x55)));
    f.bytes(pagina).bytes({FF});
    return tituloDoRelatorio(interpretar(f.b));
}

Bytes linhaDeTexto(const Fluxo& texto) {
    Fluxo f;
    f.bytes({CR}).esc('R', {0}).esc('[', {'1'});
    f.imagem('K', Bytes(6, 0)).bytes({CR}).bytes(texto.b).esc('A', {4}).crlf();
    f.esc('A', {8}).crlf();
    return f.b;
}

TEST(TituloDoRelatorio, PrimeirasPalavrasAbaixoDoCabecalho) {
    // The page number's field, past a wide gap, is not the title; the letterhead's titles
    // above it are not either.
    Fluxo l;
    l.texto("  LISTA DE CARGOS                         PAGINA :   1");
    Fluxo segunda;
    segunda.texto("OUTRA LINHA");
    Bytes pagina = linhaDeTexto(l);
    const Bytes depois = linhaDeTexto(segunda);
    pagina.insert(pagina.end(), depois.begin(), depois.end());
    EXPECT_EQ(titulo(pagina), "LISTA DE CARGOS");
}

TEST(TituloDoRelatorio, LetrasNacionaisEmUtf8) {
    Fluxo l;
    l.texto("T").bytes({0x81}).texto("CNICO DE M").bytes({0x81}).texto("TODOS");
    EXPECT_EQ(titulo(linhaDeTexto(l)), "TéCNICO DE MéTODOS");
}

TEST(TituloDoRelatorio, SemTextoAbaixoDoCabecalho) {
    Fluxo vazia;
    EXPECT_EQ(titulo(linhaDeTexto(vazia)), "korventa");
    EXPECT_EQ(tituloDoRelatorio(Impressao{}), "korventa");
}

} // namespace
} // namespace korventa::impressao
