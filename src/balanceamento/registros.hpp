// Records of the balancing: its parameters, what a run leaves behind (cycle time, the
// division of long operations, the two sequence buffers), the result rows and figures, and
// the staffing summary and tables.
#pragma once

#include "linha/registros.hpp"
#include "nucleo/real48.hpp"
#include "nucleo/tabela.hpp"
#include "nucleo/texto_curto.hpp"

#include <array>
#include <cstdint>

namespace korventa {

inline constexpr int maxEntradasResumo = 150;
// One more than the largest possible number of stations: a run's first trial is always
// kept.
inline constexpr std::uint8_t postosIniciais = 226;

// The parameters of a balancing, read back from the parameters screen.
struct ParametrosBalanceamento {
    std::uint8_t dia = 0;
    std::uint8_t mes = 0;
    std::uint8_t ano = 0;
    TextoCurto<25> texto{" "};
    std::uint16_t volumeProducao = 0; // pieces in the period
    std::uint16_t tempoDisponivel = 480;
    std::uint16_t tentativas = 10;
};

// How one operation is split among workers: one worker when its time fits a cycle,
// otherwise the fewest workers whose cycles cover it, the last of them loaded with what is
// left (to 3 decimals).
struct DivisaoOperacao {
    std::uint8_t operadores = 1;
    Real48 carga; // what the operation weighs in its station's load
};

using TabelaDivisao = Tabela<DivisaoOperacao, maxOperacoes>; // by operation number

// Pair j of a sequence buffer: the j-th operation assigned, and its station.
struct ParSequencia {
    std::uint8_t posto = 0;
    std::uint8_t operacao = 0;

    friend bool operator==(const ParSequencia&, const ParSequencia&) = default;
};

using SequenciaPostos = Tabela<ParSequencia, maxOperacoes>;

// Why a line read without verification cannot be balanced.
enum class MotivoRecusa : std::uint8_t {
    nenhum,
    operacoesDemais,         // numOperacoes above 225
    precedenciasDemais,      // numPrecedencias above 15
    tempoInvalido,           // a time of 0 or less
    precedenciaInsatisfeita, // a cycle, or a predecessor that is not an operation of the line
};

struct RecusaLinha {
    MotivoRecusa motivo = MotivoRecusa::nenhum;
    std::uint8_t operacao = 0; // the first operation at fault
    TextoCurto<74> texto;      // ready for the message field
};

// What a run leaves behind. The two sequence buffers belong to the balancing option; the
// run swaps their roles whenever a trial becomes the best.
struct ExecucaoBalanceamento {
    Real48 tempoCiclo;                          // available time over volume
    std::uint8_t numeroPostos = postosIniciais; // stations of the best trial
    Real48 maiorCargaMelhor;                    // the best trial's largest load but the last
    std::uint16_t tentativasConcluidas = 0;
    TabelaDivisao divisao;
    std::array<SequenciaPostos, 2> sequencias{};
    std::uint8_t indiceMelhor = 0;
    RecusaLinha recusa;

    const SequenciaPostos& melhorSequencia() const { return sequencias[indiceMelhor]; }
};

// One row of the result table (58 bytes in the system's block of 225 rows).
struct LinhaResultado {
    std::uint8_t posto = 0;
    std::uint8_t operacao = 0;
    TextoCurto<35> descricao;
    std::uint16_t codigoCargo = 0;
    std::uint8_t operadores = 0; // > 0 only in a station's last row
    TextoCurto<2> classe;
    std::uint16_t referencia = 0;
    Real48 ociosidade;
    Real48 aproveitamento;
};

struct ResultadoBalanceamento {
    Tabela<LinhaResultado, maxOperacoes> linhas; // the 13,050-byte block
    std::uint8_t numeroPostos = 0;
    Real48 tempoCiclo;
    Real48 tempoGargalo;          // the largest per-worker station time
    std::uint16_t capacidade = 0; // pieces in the available time, at most 65535
    Real48 conteudoTrabalho;      // sum of the operation times
};

// A job position and a number of people: an entry of the staffing summary, a row of a
// personnel table.
struct EntradaPessoal {
    std::uint16_t codigoCargo = 0;
    std::uint8_t quantidade = 0;
};

// The direct workers per job position, in order of first appearance among the stations.
struct ResumoPessoal {
    Tabela<EntradaPessoal, maxEntradasResumo> entradas;
    std::uint16_t numEntradas = 0;
    std::uint16_t totalDireto = 0; // every direct worker of the stations
    // Workers that found no room in the 150 entries; counted in totalDireto all the same.
    std::uint16_t operadoresForaDoResumo = 0;
};

// A personnel table the user fills in; rows keep their position, and only rows in use
// count.
template <std::size_t N> struct TabelaPessoal {
    static constexpr std::size_t numLinhas = N;
    Tabela<EntradaPessoal, N> linhas;
    Tabela<bool, N> usada;
    std::uint16_t ultimaUsada = 0;
};

struct TotaisPessoal {
    std::uint16_t totalDireto = 0;
    std::uint16_t pessoalNP = 0;
    std::uint16_t pessoalFaltas = 0;
    std::uint16_t pessoalIndireto = 0;
    std::uint16_t totalPessoal = 0;
    Real48 percentualFaltas; // survives new runs
    Real48 producaoPorPessoaDireta;
    Real48 producaoPorPessoaIndireta;
    Real48 producaoPorPessoa;
    Real48 perdaBalanceamento; // percent
};

} // namespace korventa
