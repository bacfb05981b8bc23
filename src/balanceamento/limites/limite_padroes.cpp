#include "balanceamento/limites/limite_padroes.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

namespace korventa {

namespace {

// The fullest pattern by price: counts of each size, at most its demand, within the
// capacity, of the largest sum of prices. Bounded knapsack over the capacity, each demand
// split in powers of two.
struct Mochila {
    const std::vector<std::int64_t>& tamanho;
    const std::vector<int>& demanda;
    std::int64_t capacidade;

    double melhor(const std::vector<double>& preco, std::vector<int>* padrao) const {
        struct Peca {
            int tamanhoIndice;
            int vezes;
        };
        std::vector<Peca> pecas;
        for (std::size_t i = 0; i < tamanho.size(); ++i) {
            if (preco[i] <= 0) continue;
            int resta = std::min<std::int64_t>(demanda[i], capacidade / tamanho[i]);
            for (int v = 1; resta > 0; v *= 2) {
                const int q = std::min(v, resta);
                pecas.push_back({static_cast<int>(i), q});
                resta -= q;
            }
        }
        const auto c = static_cast<std::size_t>(capacidade);
        std::vector<double> valor(c + 1, 0.0);
        std::vector<std::vector<bool>> usada(padrao != nullptr ? pecas.size() : 0,
                                             std::vector<bool>(c + 1, false));
        for (std::size_t p = 0; p < pecas.size(); ++p) {
            const auto w = static_cast<std::size_t>(
                tamanho[static_cast<std::size_t>(pecas[p].tamanhoIndice)] * pecas[p].vezes);
            const double v =
                preco[static_cast<std::size_t>(pecas[p].tamanhoIndice)] * pecas[p].vezes;
            for (std::size_t x = c + 1; x-- > w;) {
                if (valor[x - w] + v > valor[x]) {
                    valor[x] = valor[x - w] + v;
                    if (padrao != nullptr) usada[p][x] = true;
                }
            }
        }
        if (padrao != nullptr) {
            padrao->assign(tamanho.size(), 0);
            std::size_t x = c;
            for (std::size_t p = pecas.size(); p-- > 0;) {
                if (!usada[p][x]) continue;
                (*padrao)[static_cast<std::size_t>(pecas[p].tamanhoIndice)] += pecas[p].vezes;
                x -= static_cast<std::size_t>(
                    tamanho[static_cast<std::size_t>(pecas[p].tamanhoIndice)] * pecas[p].vezes);
            }
        }
        return valor[c];
    }
};

} // namespace

int limitePadroes(const std::int64_t* pesos, int k, std::int64_t capacidade, int iteracoes) {
    if (k <= 0 || capacidade <= 0 || capacidade > maxCapacidadePadroes) return 0;
    int sozinhos = 0;
    std::map<std::int64_t, int, std::greater<>> porTamanho;
    for (int i = 0; i < k; ++i) {
        if (pesos[i] >= capacidade)
            ++sozinhos;
        else if (pesos[i] > 0)
            ++porTamanho[pesos[i]];
    }
    std::vector<std::int64_t> tamanho;
    std::vector<int> demanda;
    for (const auto& [t, d] : porTamanho) {
        tamanho.push_back(t);
        demanda.push_back(d);
    }
    const std::size_t m = tamanho.size();
    if (m == 0) return sozinhos;
    const Mochila mochila{tamanho, demanda, capacidade};

    // The revised simplex on: fewest patterns x, A x - s = demand, x, s >= 0. A basic
    // column is a pattern (cost 1) or a surplus (cost 0, -e_i). It starts from the patterns
    // of one size, as many of it as fit.
    std::vector<std::vector<double>> inversa(m, std::vector<double>(m, 0.0));
    std::vector<double> x(m), custo(m, 1.0);
    for (std::size_t i = 0; i < m; ++i) {
        const double copias =
            static_cast<double>(std::min<std::int64_t>(capacidade / tamanho[i], demanda[i]));
        inversa[i][i] = 1.0 / copias;
        x[i] = demanda[i] / copias;
    }
    std::vector<double> preco(m), coluna(m), u(m);
    std::vector<int> padrao;
    constexpr double eps = 1e-9;
    for (int iteracao = 0; iteracao < iteracoes; ++iteracao) {
        for (std::size_t j = 0; j < m; ++j) {
            double y = 0;
            for (std::size_t r = 0; r < m; ++r) y += custo[r] * inversa[r][j];
            preco[j] = y;
        }
        // A surplus whose price is negative enters; otherwise the fullest pattern, if its
        // prices sum above 1.
        std::size_t negativo = m;
        for (std::size_t j = 0; j < m && negativo == m; ++j)
            if (preco[j] < -eps) negativo = j;
        double custoEntra = 0;
        if (negativo < m) {
            std::fill(coluna.begin(), coluna.end(), 0.0);
            coluna[negativo] = -1.0;
        } else {
            if (mochila.melhor(preco, &padrao) <= 1.0 + eps) break;
            for (std::size_t j = 0; j < m; ++j) coluna[j] = padrao[j];
            custoEntra = 1.0;
        }
        for (std::size_t r = 0; r < m; ++r) {
            double s = 0;
            for (std::size_t j = 0; j < m; ++j) s += inversa[r][j] * coluna[j];
            u[r] = s;
        }
        std::size_t sai = m;
        double razao = 0;
        for (std::size_t r = 0; r < m; ++r)
            if (u[r] > eps && (sai == m || x[r] / u[r] < razao)) {
                sai = r;
                razao = x[r] / u[r];
            }
        if (sai == m) break; // not reached: the patterns bound every column
        const double pivo = u[sai];
        for (std::size_t j = 0; j < m; ++j) inversa[sai][j] /= pivo;
        x[sai] /= pivo;
        for (std::size_t r = 0; r < m; ++r) {
            if (r == sai || u[r] == 0) continue;
            const double f = u[r];
            for (std::size_t j = 0; j < m; ++j) inversa[r][j] -= f * inversa[sai][j];
            x[r] -= f * x[sai];
        }
        custo[sai] = custoEntra;
    }

    // Any prices of at least 0 bound the bins: every bin holds one pattern, whose prices
    // sum to at most the fullest pattern's, so the bins are at least the prices of all the
    // items over that sum.
    for (double& p : preco) p = std::max(p, 0.0);
    const double cheio = mochila.melhor(preco, nullptr);
    if (!(cheio > 0)) return sozinhos;
    double total = 0;
    for (std::size_t j = 0; j < m; ++j) total += demanda[j] * preco[j];
    const double limite = total / cheio;
    // A hair below, for the rounding of the sums.
    return sozinhos + static_cast<int>(std::ceil(limite - 1e-7));
}

} // namespace korventa
