// The balancing result, built from the best trial of a run.
#include "balanceamento/resultado.hpp"

#include <algorithm>
#include <cstdint>

namespace korventa {

namespace {

constexpr std::uint32_t maxCapacidade = 65535;
constexpr std::uint8_t maxQuantidade = 255;

// Whether pairs 1..n of the buffer assign each of operations 1..n once, to stations that
// start at 1 and rise by 1.
bool sequenciaCompleta(const SequenciaPostos& sequencia, int n) {
    if (n > maxOperacoes) return false;
    std::array<bool, maxOperacoes + 1> visto{};
    int postoAnterior = 1;
    for (int j = 1; j <= n; ++j) {
        const ParSequencia& par = sequencia[static_cast<std::size_t>(j)];
        if (par.operacao < 1 || par.operacao > n || visto[par.operacao]) return false;
        visto[par.operacao] = true;
        if (par.posto != postoAnterior && par.posto != postoAnterior + 1) return false;
        if (j == 1 && par.posto != 1) return false;
        postoAnterior = par.posto;
    }
    return true;
}

// The station figures go into its last row: the job position and the workers of the
// station, its class, idle time and use.
void fecharPosto(LinhaResultado& linha, const Operacao& op, std::uint16_t maiorCodigo,
                 std::uint8_t operadores, Real48 tempoPosto, Real48 tempoCiclo) {
    linha.codigoCargo = maiorCodigo;
    linha.operadores = operadores;
    linha.classe = op.classe;
    const Real48 disponivel = Real48::deInteiro(operadores) * tempoCiclo;
    linha.ociosidade = disponivel - tempoPosto;
    // A cycle time of 0 never reaches a result with operations (every time would exceed
    // 60 cycles); the use is then 0 rather than a division by zero.
    linha.aproveitamento =
        disponivel.zero() ? Real48() : tempoPosto / disponivel * Real48::deInteiro(100);
}

// Pieces in the available time: available time over the bottleneck time, fraction
// dropped. No bottleneck time (no operations) gives 0; a quotient beyond 65535 gives 65535.
std::uint16_t capacidadeDe(std::uint16_t tempoDisponivel, Real48 tempoGargalo) {
    if (tempoDisponivel == 0 || !(tempoGargalo > Real48())) return 0;
    // Below 2^-16 the quotient exceeds 65535 for any available time; above, it stays far
    // from the Real48 and whole-number limits.
    const Real48 minimo = Real48::deInteiro(1) / Real48::deNatural(65536);
    if (tempoGargalo < minimo) return maxCapacidade;
    const Real48 q = Real48::deNatural(tempoDisponivel) / tempoGargalo;
    if (q >= Real48::deNatural(maxCapacidade + 1)) return maxCapacidade;
    return static_cast<std::uint16_t>(q.truncar());
}

// The capacity of stations whose times are all whole thousandths, computed exactly: the
// available time over the bottleneck is the smallest, over the stations, of available
// time x workers / station time, so a quotient that is whole in decimal (480 / 1.2) stays
// whole instead of coming out a hair below in binary. Stations of no time bound nothing;
// none at all gives the Real48 quotient's answer.
struct CapacidadeDecimal {
    bool exata = true;
    bool algumPosto = false;
    std::int64_t menor = 0;
    std::int64_t tempoPosto = 0;

    void somar(Real48 tempo) {
        std::int64_t m = 0;
        if (exata && tempo.emMilesimos(m)) {
            tempoPosto += m;
        } else {
            exata = false;
        }
    }
    void fechar(std::uint16_t tempoDisponivel, std::uint8_t operadores) {
        if (exata && tempoPosto > 0) {
            const std::int64_t q = std::int64_t{tempoDisponivel} * 1000 * operadores / tempoPosto;
            menor = algumPosto ? std::min(menor, q) : q;
            algumPosto = true;
        }
        tempoPosto = 0;
    }
    std::uint16_t capacidade(std::uint16_t tempoDisponivel, Real48 tempoGargalo) const {
        if (!exata || !algumPosto) return capacidadeDe(tempoDisponivel, tempoGargalo);
        return static_cast<std::uint16_t>(std::min<std::int64_t>(menor, maxCapacidade));
    }
};

// Adds a station's workers to the summary. An entry holds at most 255: the workers beyond
// go to the next entry of the same job position, a new one if needed. Beyond 150 entries
// they are counted apart.
void somarOperadores(ResumoPessoal& resumo, std::uint16_t codigo, std::uint8_t operadores) {
    int restantes = operadores;
    int e = 1;
    while (restantes > 0) {
        while (e <= resumo.numEntradas &&
               (resumo.entradas[static_cast<std::size_t>(e)].codigoCargo != codigo ||
                resumo.entradas[static_cast<std::size_t>(e)].quantidade == maxQuantidade))
            ++e;
        if (e > resumo.numEntradas) {
            if (resumo.numEntradas == maxEntradasResumo) {
                resumo.operadoresForaDoResumo =
                    static_cast<std::uint16_t>(resumo.operadoresForaDoResumo + restantes);
                return;
            }
            ++resumo.numEntradas;
            resumo.entradas[static_cast<std::size_t>(e)] = {codigo, 0};
        }
        EntradaPessoal& entrada = resumo.entradas[static_cast<std::size_t>(e)];
        const int soma = std::min(restantes, maxQuantidade - entrada.quantidade);
        entrada.quantidade = static_cast<std::uint8_t>(entrada.quantidade + soma);
        restantes -= soma;
    }
}

Real48 dividirOuZero(Real48 dividendo, std::uint32_t divisor) {
    return divisor == 0 ? Real48() : dividendo / Real48::deNatural(divisor);
}

} // namespace

bool calcularResultado(const LinhaMontagem& linha, const ParametrosBalanceamento& parametros,
                       const ExecucaoBalanceamento& execucao, ResultadoBalanceamento& resultado,
                       ResumoPessoal& resumo, TotaisPessoal& totais) {
    const int n = linha.numOperacoes;
    const SequenciaPostos& sequencia = execucao.melhorSequencia();
    if (!sequenciaCompleta(sequencia, n)) return false;
    const Real48 tempoCiclo = execucao.tempoCiclo;

    totais.pessoalIndireto = 0;
    totais.pessoalFaltas = 0;
    totais.pessoalNP = 0;
    totais.totalPessoal = 0;
    resultado.numeroPostos = execucao.numeroPostos;
    resultado.tempoCiclo = tempoCiclo;

    // The rows, and with each station's last row its figures and its time per worker.
    Real48 gargalo;
    int posto = 1;
    Real48 tempoPosto;
    std::uint8_t operadores = 1;
    std::uint16_t maiorCodigo = 0;
    CapacidadeDecimal decimal;
    auto fechar = [&](int j) {
        LinhaResultado& ultima = resultado.linhas[static_cast<std::size_t>(j)];
        fecharPosto(ultima, linha.operacoes[ultima.operacao], maiorCodigo, operadores, tempoPosto,
                    tempoCiclo);
        const Real48 porOperador = tempoPosto / Real48::deInteiro(operadores);
        if (porOperador > gargalo) gargalo = porOperador;
        decimal.fechar(parametros.tempoDisponivel, operadores);
    };
    for (int j = 1; j <= n; ++j) {
        const ParSequencia& par = sequencia[static_cast<std::size_t>(j)];
        const Operacao& op = linha.operacoes[par.operacao];
        LinhaResultado& row = resultado.linhas[static_cast<std::size_t>(j)];
        row.posto = par.posto;
        row.operacao = par.operacao;
        row.descricao = op.descricao;
        row.referencia = op.referencia;
        if (par.posto == posto) {
            if (j > 1) resultado.linhas[static_cast<std::size_t>(j - 1)].operadores = 0;
        } else {
            fechar(j - 1);
            ++posto;
            tempoPosto = Real48();
            operadores = 1;
            maiorCodigo = 0;
        }
        tempoPosto = tempoPosto + op.tempo;
        decimal.somar(op.tempo);
        operadores = std::max(operadores, execucao.divisao[par.operacao].operadores);
        maiorCodigo = std::max(maiorCodigo, op.codigoCargo);
    }
    if (n >= 1) fechar(n);
    resultado.tempoGargalo = gargalo;
    resultado.capacidade = decimal.capacidade(parametros.tempoDisponivel, gargalo);

    resumo.numEntradas = 0;
    resumo.operadoresForaDoResumo = 0;
    std::uint32_t totalDireto = 0;
    for (int i = 1; i <= n; ++i) {
        const LinhaResultado& row = resultado.linhas[static_cast<std::size_t>(i)];
        if (row.operadores == 0) continue;
        somarOperadores(resumo, row.codigoCargo, row.operadores);
        totalDireto += row.operadores;
    }
    // At most 225 stations of at most 61 workers: always within 16 bits.
    resumo.totalDireto = static_cast<std::uint16_t>(totalDireto);
    totais.totalDireto = resumo.totalDireto;

    Real48 conteudo;
    for (int i = 1; i <= n; ++i)
        conteudo = conteudo + linha.operacoes[static_cast<std::size_t>(i)].tempo;
    resultado.conteudoTrabalho = conteudo;
    return true;
}

void atualizarTotaisPessoal(const ResultadoBalanceamento& resultado, TotaisPessoal& totais) {
    const std::uint32_t direto =
        std::uint32_t{totais.totalDireto} + totais.pessoalNP + totais.pessoalFaltas;
    totais.totalPessoal = static_cast<std::uint16_t>(
        std::min<std::uint32_t>(direto + totais.pessoalIndireto, maxCapacidade));

    // A divisor of 0 (no people of that kind) gives 0 rather than a division by zero.
    const Real48 capacidade = Real48::deNatural(resultado.capacidade);
    totais.producaoPorPessoaDireta = dividirOuZero(capacidade, direto);
    totais.producaoPorPessoaIndireta = dividirOuZero(capacidade, totais.pessoalIndireto);
    totais.producaoPorPessoa = dividirOuZero(capacidade, totais.totalPessoal);

    const Real48 disponivel = Real48::deNatural(totais.totalDireto) * resultado.tempoCiclo;
    totais.perdaBalanceamento = disponivel.zero() ? Real48()
                                                  : (disponivel - resultado.conteudoTrabalho) *
                                                        Real48::deInteiro(100) / disponivel;
}

} // namespace korventa
