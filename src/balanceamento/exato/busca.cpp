#include "balanceamento/exato/busca.hpp"

#include "balanceamento/limites/limite_padroes.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>
#include <utility>
#include <vector>

namespace korventa {

void Busca::definirMinimos(const LimiteTipos& tipos, const std::vector<int>& minimos) {
    if (tipos.numOperacoes() != n_) return;
    const auto numGrupos = static_cast<std::size_t>(tipos.numGrupos());
    // Which group each station is of does not change from one call to the next.
    if (grupoDoPosto_.empty()) {
        classeDoGrupo_.assign(numGrupos, 0);
        grupoDoPosto_.assign(porClasse_.size() * 256, -1);
        for (const Tarefa& t : t_) {
            const int g = tipos.grupo(t.numero - 1);
            classeDoGrupo_[static_cast<std::size_t>(g)] = t.classe;
            grupoDoPosto_[static_cast<std::size_t>(t.classe) * 256 + t.zona] = g;
        }
    }
    minimoGrupo_.resize(numGrupos);
    for (std::size_t g = 0; g < numGrupos; ++g)
        minimoGrupo_[g] = g < minimos.size() ? minimos[g] : 0;
}

int Busca::limiteClasse(const Restante& r) const {
    const std::int64_t c = capacidadeLimite_;
    std::int64_t melhor = std::max<std::int64_t>(dividirParaCima(r.peso, c), r.pisoContado());
    for (int f = 1; f <= numFuncoes; ++f)
        melhor = std::max(melhor, dividirParaCima(r.duais[static_cast<std::size_t>(f - 1)], f * c));
    return static_cast<int>(melhor);
}

// Each operation left has a window among the stations left: it comes after the stations
// that it and its predecessors need (cabecas: when asked, else from the first), and early
// enough to leave room for the stations that it and all that follow it need. The
// operations whose windows end by the s-th station fill the first s stations, and those
// whose windows start at the s-th from the end or later fill the last s: by their shares
// and their operations with several workers (classes and zones, left out, only ask for
// more).
bool Busca::cabemJanelas(const Conjunto& atribuidas, int k, int restam, bool cabecas) const {
    const std::int64_t c = capacidadeLimite_;
    std::array<std::int64_t, maxOperacoes + 2> pesoPorFim{}, pesoPorInicio{};
    std::array<int, maxOperacoes + 2> multiplasPorFim{}, multiplasPorInicio{};
    bool cabe = true;
    paraCada(universo_.menos(atribuidas), [&](int j) {
        if (!cabe) return;
        const Tarefa& t = t_[static_cast<std::size_t>(j)];
        const int fim = restam - t.cauda + 1;
        int inicio = 1;
        if (cabecas) {
            std::int64_t cabeca = t.pesoLimitado;
            paraCada(t.antes.menos(atribuidas),
                     [&](int i) { cabeca += t_[static_cast<std::size_t>(i)].pesoLimitado; });
            inicio = std::max(t.cabeca - k, static_cast<int>(dividirParaCima(cabeca, c)));
        }
        if (fim < inicio) {
            cabe = false;
            return;
        }
        pesoPorFim[static_cast<std::size_t>(fim)] += t.pesoLimitado;
        pesoPorInicio[static_cast<std::size_t>(inicio)] += t.pesoLimitado;
        const int m = t.multipla ? 1 : 0;
        multiplasPorFim[static_cast<std::size_t>(fim)] += m;
        multiplasPorInicio[static_cast<std::size_t>(inicio)] += m;
    });
    if (!cabe) return false;
    std::int64_t primeiros = 0, ultimos = 0;
    int multiplasPrimeiros = 0, multiplasUltimos = 0;
    for (int s = 1; s <= restam; ++s) {
        const auto f = static_cast<std::size_t>(s);
        const auto i = static_cast<std::size_t>(restam - s + 1);
        primeiros += pesoPorFim[f];
        multiplasPrimeiros += multiplasPorFim[f];
        ultimos += pesoPorInicio[i];
        multiplasUltimos += multiplasPorInicio[i];
        if (primeiros > s * c || multiplasPrimeiros > s || ultimos > s * c || multiplasUltimos > s)
            return false;
    }
    return true;
}

Conjunto Busca::livresDe(const Conjunto& atribuidas) const {
    Conjunto r;
    paraCada(universo_.menos(atribuidas), [&](int i) {
        if (t_[static_cast<std::size_t>(i)].pred.dentro(atribuidas)) r.ligar(i);
    });
    return r;
}

Desfecho Busca::procurar(int alvo, std::uint64_t limiteNos, int desvios) {
    semente_ = vezes_++;
    desvios_ = desvios;
    podou_ = false;
    alvo_ = alvo;
    limiteNos_ = limiteNos;
    parar_ = false;
    restante_.assign(porClasse_.size(), Restante{});
    for (const Tarefa& t : t_) {
        Restante& r = restante_[static_cast<std::size_t>(t.classe)];
        r.peso += t.pesoLimitado;
        for (std::size_t f = 0; f < numFuncoes; ++f) r.duais[f] += t.duais[f];
        r.multiplas += t.multipla ? 1 : 0;
    }
    usadosGrupo_.assign(minimoGrupo_.size(), 0);
    for (std::size_t g = 0; g < minimoGrupo_.size(); ++g)
        restante_[static_cast<std::size_t>(classeDoGrupo_[g])].piso += minimoGrupo_[g];
    limiteSoma_ = 0;
    for (const Restante& r : restante_) limiteSoma_ += limiteClasse(r);
    caminho_.clear();
    if (limiteSoma_ > alvo) return Desfecho::esgotou;
    return buscar(Conjunto{}, 0);
}

// The full packing bounds of what is left, class by class, and where they leave no station
// to spare, the patterns' bound, which costs more: more stations than are left.
bool Busca::excedeEmpacotamento(const Conjunto& atribuidas, int restam) const {
    int soma = 0;
    std::array<int, maxOperacoes> porClasse{};
    // A class's shares left, from the largest, and their dual functions summed.
    std::array<std::int64_t, maxOperacoes> pesos{};
    std::array<std::int64_t, maxFuncoesDuais> duais{};
    auto pesosDa = [&](std::size_t c) {
        int q = 0;
        duais.fill(0);
        for (const int i : porPeso_[c]) {
            if (atribuidas.tem(i)) continue;
            const Tarefa& t = t_[static_cast<std::size_t>(i)];
            pesos[static_cast<std::size_t>(q++)] = t.pesoLimitado;
            for (std::size_t f = 0; f < maxFuncoesDuais; ++f) duais[f] += t.duais[f];
        }
        return q;
    };
    for (std::size_t c = 0; c < porClasse_.size(); ++c) {
        const int q = pesosDa(c);
        porClasse[c] =
            std::max(restante_[c].pisoContado(),
                     limiteEmpacotamentoOrdenado(pesos.data(), q, capacidadeLimite_, duais));
        soma += porClasse[c];
    }
    for (std::size_t c = 0; padroes_ && soma == restam && c < porClasse_.size(); ++c) {
        const int q = pesosDa(c);
        const int padroes = limitePadroes(pesos.data(), q, capacidadeLimite_);
        soma += std::max(0, padroes - porClasse[c]);
        porClasse[c] = std::max(porClasse[c], padroes);
    }
    // The fewest bins, once the direction has searched a while, and while the nodes they cut
    // pay for the bins they try.
    const bool vale = ajustes_.amostraEmpacotamento > 0 && nos_ >= ajustes_.nosAntesEmpacotamento &&
                      passosExatos_ <= ajustes_.amostraEmpacotamento +
                                           podasExatas_ * ajustes_.passosPorPodaEmpacotamento;
    for (std::size_t c = 0; vale && soma == restam && c < porClasse_.size(); ++c) {
        const int q = pesosDa(c);
        soma += std::max(0, exatos_[c].minimo(pesos.data(), q) - porClasse[c]);
        passosExatos_ += exatos_[c].passos();
        podasExatas_ += soma > restam ? 1 : 0;
    }
    return soma > restam;
}

Desfecho Busca::buscar(const Conjunto& atribuidas, int k) {
    if (atribuidas == universo_) {
        solucao_ = caminho_;
        return Desfecho::achou;
    }
    const int restam = alvo_ - k;
    if (restam <= 0) return Desfecho::esgotou;
    if (memoria_.consultar(atribuidas) >= restam) return Desfecho::esgotou;
    if ((++nos_ & (ajustes_.nosPorPergunta - 1)) == 0 && monitor_.parar()) {
        parar_ = true;
        interrompida_ = true;
    }
    if (nos_ >= limiteNos_) parar_ = true;
    if (parar_) return Desfecho::parou;

    if (limiteSoma_ >= restam - 1 && excedeEmpacotamento(atribuidas, restam)) {
        memoria_.gravar(atribuidas, restam);
        return Desfecho::esgotou;
    }
    // The kinds of station what is left needs.
    if (comTipos_ && tipos_.calcular(universo_.menos(atribuidas)) > restam) {
        memoria_.gravar(atribuidas, restam);
        return Desfecho::esgotou;
    }
    const Conjunto livres = livresDe(atribuidas);
    if (!cabemJanelas(atribuidas, k, restam, limiteSoma_ >= restam - 1)) {
        memoria_.gravar(atribuidas, restam);
        return Desfecho::esgotou;
    }

    // The station's zone is that of an operation of it with no predecessor in it. From the
    // start of the line that operation is free now; from the end it may become free only
    // as the load grows, but the first operation added, free now, has the station's zone
    // as its zone or alternative zone. Each (zone, class) once, in priority order.
    std::array<std::uint64_t, 2 * maxOperacoes> vistos{};
    int numVistos = 0;
    Desfecho d = Desfecho::esgotou;
    Pedido& pedido = *pedidos_[static_cast<std::size_t>(k)];
    auto tentar = [&](std::uint8_t zona, int classe) {
        if (d != Desfecho::esgotou) return;
        const std::uint64_t chave =
            (std::uint64_t{zona} << 32) | static_cast<std::uint32_t>(classe);
        for (int v = 0; v < numVistos; ++v)
            if (vistos[static_cast<std::size_t>(v)] == chave) return;
        vistos[static_cast<std::size_t>(numVistos++)] = chave;
        // The other classes need their own stations; this one's bound, by weight alone,
        // asks this much of the load.
        const Restante& r = restante_[static_cast<std::size_t>(classe)];
        const int outras = limiteSoma_ - limiteClasse(r);
        const int sobram = restam - 1 - outras;
        if (sobram < 0) return;
        pedido.classe = classe;
        pedido.zona = zona;
        pedido.membros = (porClasse_[static_cast<std::size_t>(classe)] &
                          (porZona_[zona] | porAlternativa_[zona]))
                             .menos(atribuidas);
        pedido.minimo = r.peso - static_cast<std::int64_t>(sobram) * capacidadeLimite_;
        std::int64_t soma = 0;
        pedido.acima[static_cast<std::size_t>(n_)] = 0;
        for (int i = n_ - 1; i >= 0; --i) {
            if (pedido.membros.tem(i)) soma += t_[static_cast<std::size_t>(i)].pesoLimitado;
            pedido.acima[static_cast<std::size_t>(i)] = soma;
        }
        if (std::min(soma, capacidadeLimite_) < pedido.minimo) return;
        Estado e;
        e.livres = livres;
        d = estender(atribuidas, k, pedido, e);
    };
    auto tentarTodos = [&] {
        numVistos = 0;
        d = Desfecho::esgotou;
        paraCada(livres, [&](int i) {
            const Tarefa& t = t_[static_cast<std::size_t>(i)];
            tentar(t.zona, t.classe);
            if (reverso_ && !umaZona_) tentar(t.alternativa, t.classe);
        });
    };
    // First the loads listed, the fullest first; if there are too many, as they are made.
    const bool podouAntes = podou_;
    podou_ = false;
    filhos_[static_cast<std::size_t>(k)] = 0;
    std::vector<Carga>& lista = listas_[static_cast<std::size_t>(k)];
    lista.clear();
    lista_ = &lista;
    inicioLista_ = passos_;
    tentarTodos();
    lista_ = nullptr;
    if (d == Desfecho::esgotou) {
        // The fullest first; among equally full loads an order that changes from one
        // search to the next, so that a search that starts over does not walk the same
        // path into the same dead end.
        const std::uint64_t semente = semente_;
        auto mistura = [semente](const Conjunto& s) {
            return semente == 0 ? 0 : HashConjunto{}(s) ^ (semente * 0x9E3779B97F4A7C15u);
        };
        std::stable_sort(lista.begin(), lista.end(), [&](const Carga& a, const Carga& b) {
            if (a.carga != b.carga) return a.carga > b.carga;
            return mistura(a.s) < mistura(b.s);
        });
        for (const Carga& c : lista) {
            d = descer(atribuidas, k, c);
            if (d != Desfecho::esgotou) break;
        }
    } else if (d == Desfecho::cheia) {
        tentarTodos();
    }
    if (d == Desfecho::cortada) d = Desfecho::esgotou;
    // A node searched whole that could not be finished is remembered.
    if (d == Desfecho::esgotou && !podou_) memoria_.gravar(atribuidas, restam);
    podou_ = podou_ || podouAntes;
    return d;
}

Desfecho Busca::estender(const Conjunto& atribuidas, int k, const Pedido& pedido, const Estado& e) {
    // A node may make very many loads: the time limit is looked at as they are made.
    if ((++passos_ & (ajustes_.passosPorPergunta - 1)) == 0 && monitor_.parar()) {
        parar_ = true;
        interrompida_ = true;
    }
    if (parar_) return Desfecho::parou;
    // A node that takes long to list its loads tries them as they are made instead.
    if (lista_ != nullptr && passos_ - inicioLista_ > ajustes_.maxPassosListados)
        return Desfecho::cheia;
    // Even all the members still to come cannot make the load the others need, or fill it
    // past room for what was passed over.
    const std::int64_t preciso = std::max(pedido.minimo, certo_ - e.menorPulada + 1);
    if (std::min(e.carga + pedido.acima[static_cast<std::size_t>(e.ultima + 1)],
                 capacidadeLimite_) < preciso)
        return Desfecho::esgotou;
    Conjunto podem = e.livres & pedido.membros;
    if (e.multipla) podem = podem.menos(multiplas_);
    const bool vazia = e.s.vazio();
    bool maximal = true;
    Conjunto proximas;
    paraCada(podem, [&](int j) {
        const Tarefa& t = t_[static_cast<std::size_t>(j)];
        if (!vazia && e.carga + t.peso > limiteBusca_) return;
        if (j > e.ultima) proximas.ligar(j);
        // Does this operation certainly extend the load, so that the load is not maximal?
        if (!maximal || vazia || e.carga + t.peso > certo_) return;
        if (!t.segura && !t.dependentes.menos(atribuidas | e.s).vazio()) return;
        if (!umaZona_) {
            Conjunto ancoras = e.ancoras.menos(t.sucLinha);
            if (t.zona == pedido.zona && !t.predLinha.cruza(e.s)) ancoras.ligar(j);
            if (ancoras.vazio()) return;
        }
        maximal = false;
    });
    if (!vazia && maximal) {
        const Desfecho d = abrir(atribuidas, k, e, pedido);
        if (d != Desfecho::esgotou) return d;
    }
    // An operation passed over stays free and a member; it may always join unless it is
    // not of a pure zone, or (from the end) its joining could take the load's first
    // operation away.
    const bool contaPuladas = !reverso_ || umaZona_;
    std::int64_t pulada = e.menorPulada;
    Conjunto puladas = e.puladas;
    Desfecho d = Desfecho::esgotou;
    paraCada(proximas, [&](int j) {
        if (d != Desfecho::esgotou) return;
        const Tarefa& t = t_[static_cast<std::size_t>(j)];
        // Jackson, early: an operation passed over that may take j's place at no cost makes
        // every load with j dominated, unless a successor of j may still join it.
        const bool dominada = t.dominantesIguais.cruza(puladas) && !t.suc.cruza(pedido.membros);
        Estado f = e;
        f.menorPulada = pulada;
        f.puladas = puladas;
        if (contaPuladas && t.segura && !t.multipla) pulada = std::min(pulada, t.peso);
        puladas.ligar(j);
        if (dominada) return;
        f.s.ligar(j);
        f.carga += t.peso;
        f.ultima = j;
        f.multipla = e.multipla || t.multipla;
        for (std::size_t x = 0; x < numFuncoes; ++x) f.duais[x] += t.duais[x];
        f.multiplas += t.multipla ? 1 : 0;
        f.livres.desligar(j);
        const Conjunto feitas = atribuidas | f.s;
        paraCada(t.suc.menos(feitas), [&](int s) {
            if (t_[static_cast<std::size_t>(s)].pred.dentro(feitas)) f.livres.ligar(s);
        });
        if (!umaZona_) {
            f.ancoras = e.ancoras.menos(t.sucLinha);
            if (t.zona == pedido.zona && !t.predLinha.cruza(e.s)) f.ancoras.ligar(j);
        }
        d = estender(atribuidas, k, pedido, f);
    });
    return d;
}

// Jackson: an operation j of the load whose place a free operation i could take, with
// nothing of the load after j, gives a load that some other, searched as well, dominates.
bool Busca::dominada(const Estado& e) const {
    const bool sozinha = e.s.contar() == 1;
    bool r = false;
    paraCada(e.s, [&](int j) {
        if (r) return;
        const Tarefa& tj = t_[static_cast<std::size_t>(j)];
        const Conjunto trocas = tj.dominantes & e.livres;
        if (trocas.vazio() || tj.suc.cruza(e.s)) return;
        paraCada(trocas, [&](int i) {
            if (r) return;
            const std::int64_t carga = e.carga - tj.peso + t_[static_cast<std::size_t>(i)].peso;
            if (sozinha || carga <= certo_) r = true;
        });
    });
    return r;
}

// A complete load: a station if the rules allow it. While a node lists its loads it is
// kept for later; otherwise it is searched on at once.
Desfecho Busca::abrir(const Conjunto& atribuidas, int k, const Estado& e, const Pedido& pedido) {
    if (!umaZona_ && e.ancoras.vazio()) return Desfecho::esgotou;
    if (std::min(e.carga, capacidadeLimite_) < pedido.minimo) return Desfecho::esgotou;
    if (dominada(e)) return Desfecho::esgotou;
    const bool varias = e.s.contar() > 1;
    if (varias && e.carga > certo_ && !cabeReal48(e.s, pedido.zona, nullptr))
        return Desfecho::esgotou;
    Carga c;
    c.s = e.s;
    c.carga = e.carga;
    c.duais = e.duais;
    c.multiplas = e.multiplas;
    c.classe = pedido.classe;
    c.zona = pedido.zona;
    if (lista_ != nullptr) {
        if (lista_->size() >= ajustes_.maxCargasListadas) return Desfecho::cheia;
        lista_->push_back(c);
        return Desfecho::esgotou;
    }
    return descer(atribuidas, k, c);
}

// The station taken, the class bounds updated, and the search one station on.
Desfecho Busca::descer(const Conjunto& atribuidas, int k, const Carga& c) {
    // In a limited search every load after a node's first costs one choice.
    const int custo = filhos_[static_cast<std::size_t>(k)]++ == 0 ? 0 : 1;
    if (desvios_ >= 0 && custo > desvios_) {
        // Every later load of the node costs as much: none need be made.
        podou_ = true;
        return Desfecho::cortada;
    }
    if (desvios_ >= 0) desvios_ -= custo;
    Restante& r = restante_[static_cast<std::size_t>(c.classe)];
    const Restante antes = r;
    const int limiteAntes = limiteClasse(r);
    r.peso -= std::min(c.carga, capacidadeLimite_);
    for (std::size_t f = 0; f < numFuncoes; ++f) r.duais[f] -= c.duais[f];
    r.multiplas -= c.multiplas;
    int grupo = -1;
    if (!grupoDoPosto_.empty()) {
        grupo = grupoDoPosto_[static_cast<std::size_t>(c.classe) * 256 + c.zona];
        if (grupo >= 0 && usadosGrupo_[static_cast<std::size_t>(grupo)]++ <
                              minimoGrupo_[static_cast<std::size_t>(grupo)])
            --r.piso;
    }
    const int somaAntes = limiteSoma_;
    limiteSoma_ += limiteClasse(r) - limiteAntes;
    Desfecho d = Desfecho::esgotou;
    if (limiteSoma_ <= alvo_ - k - 1) {
        caminho_.push_back({c.s, c.zona});
        d = buscar(atribuidas | c.s, k + 1);
        caminho_.pop_back();
    }
    r = antes;
    if (grupo >= 0) --usadosGrupo_[static_cast<std::size_t>(grupo)];
    limiteSoma_ = somaAntes;
    if (desvios_ >= 0) desvios_ += custo;
    return d;
}

} // namespace korventa
