// Arbitrary bytes as a screen library, painted, opened in windows and edited with random keys.
//
// Input: a 16-bit little-endian length L, then L bytes of library, then one byte saying how
// much of the rest are keys, the keys, and the operations to run over the library. The run
// ends when the operations are done, when a key wait finds the keys exhausted, or when the
// window unit's error screen ends the program.
#include "leitor_fuzz.hpp"
#include "plataforma/memoria/memoria.hpp"
#include "telas/contexto.hpp"
#include "telas/telas.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace {

using namespace korventa;

using fuzz::Leitor;

ConjuntoTeclas saidas(Leitor& l) {
    ConjuntoTeclas c = conjunto({tecla::esc, tecla::f1});
    c.set(l.byte());
    return c;
}

void operar(ContextoTelas& s, plataforma::PlataformaMemoria& p, Leitor& l,
            std::span<const std::uint8_t> biblioteca) {
    carregarBiblioteca(s, biblioteca);
    std::array<bool, 64> chaves{};
    std::vector<TextoCurto<8>> itens;
    while (!l.fim()) {
        const int campo = l.byte() % 40;
        switch (l.byte() % 25) {
        case 0: mostrarTela(s, l.byte() % 44); break;
        case 1: {
            const std::uint8_t n = l.byte() % 44, topo = l.byte() % 28, esquerda = l.byte() % 84;
            DEFINIR(s, n, topo, esquerda, (l.byte() & 1) != 0);
            break;
        }
        case 2: ABRIR(s, l.byte() % 44); break;
        case 3: FECHAR(s, l.byte() % 44); break;
        case 4: DELETAR(s, l.byte() % 44); break;
        case 5: {
            const std::uint8_t n = l.byte() % 44, topo = l.byte() % 28;
            REPOSICIONAR(s, n, topo, l.byte() % 84);
            break;
        }
        case 6:
            switch (l.byte() % 5) {
            case 0: escreverCampo(s, campo, l.texto()); break;
            case 1:
                escreverCampo(s, campo, static_cast<std::int16_t>(l.byte() << 8 | l.byte()));
                break;
            case 2: escreverCampo(s, campo, l.byte()); break;
            case 3:
                escreverCampo(s, campo, static_cast<std::uint16_t>(l.byte() << 8 | l.byte()));
                break;
            default: {
                const Real48 r = l.real();
                escreverCampo(s, campo, r, l.byte() % 12);
            }
            }
            break;
        case 7: {
            std::int16_t i = 0;
            std::uint8_t b = 0;
            std::uint16_t w = 0;
            Real48 r;
            std::string t;
            TextoCurto<5> curto;
            const bool limpar = (l.byte() & 1) != 0;
            lerCampo(s, campo, i, limpar);
            lerCampo(s, campo, b, limpar);
            lerCampo(s, campo, w, limpar);
            lerCampo(s, campo, r, limpar);
            lerCampo(s, campo, t, limpar);
            lerCampo(s, campo, curto, limpar);
            break;
        }
        case 8: {
            int f = campo;
            editarCampos(s, f, saidas(l));
            break;
        }
        case 9: editarCamposSimNao(s, campo, saidas(l), chaves, l.byte()); break;
        case 10: {
            int f = campo;
            const ConjuntoTeclas e = saidas(l);
            ConjuntoCampos bloqueados;
            bloqueados.set(l.byte());
            editarCamposBloqueados(s, f, e, bloqueados);
            break;
        }
        case 11: escolherOpcao(s, campo, tecla::enter, tecla::esc); break;
        case 12: {
            itens.resize(l.byte());
            for (std::size_t i = 0; i < itens.size(); ++i)
                itens[i] = TextoCurto<8>(std::to_string(i));
            const int k = l.byte() % 6, r = l.byte() % 8;
            escolherItem(s, campo, tecla::enter, tecla::esc, itens, k, r);
            break;
        }
        case 13:
            if ((l.byte() & 1) != 0) {
                exibirMensagem(s, campo, mensagem(l.byte() % 41));
            } else {
                mostrarMensagemCampo(s, campo, l.byte() % 41);
            }
            break;
        case 14: {
            ConjuntoCampos c;
            for (int i = 0; i < 4; ++i) c.set(l.byte());
            limparCampos(s, c);
            break;
        }
        case 15: editarTexto(s, campo); break;
        case 16: editarNumero(s, campo); break;
        case 17: comutarSimNao(s, campo, chaves, tecla::enter); break;
        case 18: {
            const int linha = l.byte() % 30, c1 = l.byte() % 90;
            pintarAtributo(s, linha, c1, c1 + l.byte() % 90, l.byte());
            break;
        }
        case 19:
            fecharJanelas(s);
            if ((l.byte() & 1) != 0) deletarJanelas(s);
            break;
        case 20: {
            const int entrada = l.byte() % 14;
            s.cores[entrada] = l.byte();
            break;
        }
        case 21:
            teclaF10(s);
            testarTecla(s);
            if ((l.byte() & 1) != 0) lerSimNao(s);
            break;
        case 22: p.definirMemoriaLivre(static_cast<std::uint32_t>(l.byte()) * 32); break;
        case 23: liberarTelas(s); break;
        default: carregarBiblioteca(s, biblioteca); break;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    Leitor entrada({dados, tamanho});
    const std::size_t comprimento = entrada.byte() | (entrada.byte() << 8);
    const auto biblioteca = entrada.bytes(comprimento);
    const std::size_t resto = tamanho > 3 + biblioteca.size() ? tamanho - 3 - biblioteca.size() : 0;
    const auto teclas = entrada.bytes(entrada.byte() * resto / 255);

    plataforma::PlataformaMemoria p;
    for (std::uint8_t k : teclas) p.teclar(k == 0 ? tecla::enter : k, 0);
    auto s = std::make_unique<ContextoTelas>(p);
    Leitor operacoes(entrada.bytes(tamanho));
    plataforma::executarRoteiro(p, [&] { operar(*s, p, operacoes, biblioteca); });
    return 0;
}
