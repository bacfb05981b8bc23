#include "balanceamento/limites/empacotamento_exato.hpp"

#include "balanceamento/limites/limite_empacotamento.hpp"

#include <algorithm>
#include <functional>

namespace korventa {

EmpacotamentoExato::EmpacotamentoExato(const std::vector<std::int64_t>& pesos,
                                       std::int64_t capacidade, std::size_t maxEstados,
                                       std::uint64_t maxPassos)
    : distintos_(pesos), capacidade_(capacidade), maxEstados_(maxEstados), maxPassos_(maxPassos) {
    std::sort(distintos_.begin(), distintos_.end(), std::greater<>());
    distintos_.erase(std::unique(distintos_.begin(), distintos_.end()), distintos_.end());
}

int EmpacotamentoExato::minimo(const std::int64_t* pesos, int k) {
    std::string contagem(distintos_.size(), '\0');
    for (int i = 0; i < k; ++i) {
        const auto p =
            std::lower_bound(distintos_.begin(), distintos_.end(), pesos[i], std::greater<>());
        if (p == distintos_.end() || *p != pesos[i] || pesos[i] > capacidade_) return -1;
        auto& c = contagem[static_cast<std::size_t>(p - distintos_.begin())];
        c = static_cast<char>(static_cast<unsigned char>(c) + 1);
    }
    passos_ = 0;
    const int r = resolver(contagem, k);
    // A rest not answered in time is not asked again: it would run out again.
    if (r < 0) guardar(contagem, r);
    return r;
}

// The bounds of limite_empacotamento over the multiset.
int EmpacotamentoExato::cotaInferior(const std::string& contagem, int itens) const {
    pesos_.clear();
    for (std::size_t j = 0; j < distintos_.size(); ++j)
        pesos_.insert(pesos_.end(), static_cast<unsigned char>(contagem[j]), distintos_[j]);
    return limiteEmpacotamento(pesos_.data(), itens, capacidade_);
}

// The first fit of the weights from the largest: an upper bound.
int EmpacotamentoExato::primeiroQueCabe(const std::string& contagem) const {
    std::vector<std::int64_t> livres;
    for (std::size_t j = 0; j < distintos_.size(); ++j)
        for (int c = static_cast<unsigned char>(contagem[j]); c > 0; --c) {
            auto b = std::find_if(livres.begin(), livres.end(),
                                  [&](std::int64_t l) { return l >= distintos_[j]; });
            if (b == livres.end())
                livres.push_back(capacidade_ - distintos_[j]);
            else
                *b -= distintos_[j];
        }
    return static_cast<int>(livres.size());
}

int EmpacotamentoExato::resolver(std::string& contagem, int itens) {
    if (itens == 0) return 0;
    if (const auto m = memo_.find(contagem); m != memo_.end()) return m->second;
    const int limite = cotaInferior(contagem, itens);
    int melhor = primeiroQueCabe(contagem);
    if (limite < melhor) {
        // Some optimal packing has the largest weight's bin maximal: no weight left fits it.
        std::size_t maior = 0;
        while (contagem[maior] == 0) ++maior;
        contagem[maior] = static_cast<char>(contagem[maior] - 1);
        bool esgotou = false;
        const std::int64_t livre = capacidade_ - distintos_[maior];
        const std::size_t sozinho = dominante(contagem, livre);
        if (sozinho == distintos_.size()) {
            completar(contagem, itens - 1, maior, livre, melhor, limite, esgotou);
        } else {
            // One weight beside the largest that no completion betters.
            contagem[sozinho] = static_cast<char>(contagem[sozinho] - 1);
            const int resto = resolver(contagem, itens - 2);
            contagem[sozinho] = static_cast<char>(contagem[sozinho] + 1);
            if (resto < 0) esgotou = true;
            melhor = std::min(melhor, 1 + resto);
        }
        contagem[maior] = static_cast<char>(contagem[maior] + 1);
        if (esgotou) return -1;
    }
    guardar(contagem, melhor);
    return melhor;
}

void EmpacotamentoExato::guardar(const std::string& contagem, int caixas) {
    if (memo_.size() >= maxEstados_) memo_.clear();
    memo_.emplace(contagem, caixas);
}

// The weight that, beside the largest, makes a bin no other completion betters (Martello and
// Toth): one that fills what is left exactly, or the largest that fits where no two fit
// together; otherwise none (the count of distinct weights).
std::size_t EmpacotamentoExato::dominante(const std::string& contagem, std::int64_t livre) const {
    const std::size_t nenhum = distintos_.size();
    std::size_t maior = nenhum;
    for (std::size_t j = 0; j < distintos_.size(); ++j)
        if (contagem[j] != 0 && distintos_[j] <= livre) {
            maior = j;
            break;
        }
    if (maior == nenhum) return nenhum;
    if (distintos_[maior] == livre) return maior;
    // The two smallest weights left.
    std::int64_t menores = 0;
    int tomados = 0;
    for (std::size_t j = distintos_.size(); j-- > 0 && tomados < 2;)
        for (int c = static_cast<unsigned char>(contagem[j]); c > 0 && tomados < 2; --c) {
            menores += distintos_[j];
            ++tomados;
        }
    return tomados < 2 || menores > livre ? maior : nenhum;
}

void EmpacotamentoExato::completar(std::string& contagem, int itens, std::size_t j,
                                   std::int64_t livre, int& melhor, int limite, bool& esgotou) {
    if (esgotou || melhor <= limite) return;
    // The next distinct weight that still has items and fits.
    while (j < distintos_.size() && (contagem[j] == 0 || distintos_[j] > livre)) ++j;
    if (j == distintos_.size()) {
        // Maximal only if nothing left fits, those skipped above included.
        for (std::size_t i = 0; i < distintos_.size(); ++i)
            if (contagem[i] != 0 && distintos_[i] <= livre) return;
        if (++passos_ > maxPassos_) {
            esgotou = true;
            return;
        }
        const int resto = resolver(contagem, itens);
        if (resto < 0) {
            esgotou = true;
            return;
        }
        melhor = std::min(melhor, 1 + resto);
        return;
    }
    // As many of this weight as fit, then fewer, down to none.
    const int cabem = static_cast<int>(
        std::min<std::int64_t>(static_cast<unsigned char>(contagem[j]), livre / distintos_[j]));
    for (int c = cabem; c >= 0 && !esgotou && melhor > limite; --c) {
        contagem[j] = static_cast<char>(contagem[j] - c);
        completar(contagem, itens - c, j + 1, livre - c * distintos_[j], melhor, limite, esgotou);
        contagem[j] = static_cast<char>(contagem[j] + c);
    }
}

} // namespace korventa
