// What the tests of the tools' pictures and spreadsheets share: a line balanced in the
// test itself, a tool run in a fresh directory as a user runs it, and a PNG read back into
// pixels to look at where the picture must show something.
#pragma once

#include "balanceamento/heuristica.hpp"
#include "balanceamento/linhas_teste.hpp"
#include "balanceamento/resultado.hpp"
#include "balancear/json.hpp"
#include "comum/desenho.hpp"
#include "linha/formato_linha.hpp"

#include <cairo.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace korventa::teste {

namespace fs = std::filesystem;

// A line balanced as korventa-balancear balances it, with everything the outputs read.
struct Balanceado {
    std::unique_ptr<LinhaMontagem> linha = std::make_unique<LinhaMontagem>();
    ParametrosBalanceamento parametros;
    std::unique_ptr<ExecucaoBalanceamento> execucao = std::make_unique<ExecucaoBalanceamento>();
    std::unique_ptr<ResultadoBalanceamento> resultado = std::make_unique<ResultadoBalanceamento>();
    std::unique_ptr<ResumoPessoal> resumo = std::make_unique<ResumoPessoal>();
    std::string nome = "LINHA";

    balancear::Balanceamento balanceamento() const {
        balancear::Balanceamento b;
        b.nomeLinha = nome;
        b.linha = linha.get();
        b.parametros = &parametros;
        b.execucao = execucao.get();
        b.resultado = resultado.get();
        b.resumo = resumo.get();
        return b;
    }
};

inline bool balancearLinha(const LinhaMontagem& linha, const ParametrosBalanceamento& par,
                           Balanceado& b) {
    *b.linha = linha;
    b.parametros = par;
    MonitorSilencioso monitor;
    if (executarBalanceamento(*b.linha, par, *b.execucao, monitor) !=
        ResultadoExecucao::concluida) {
        return false;
    }
    TotaisPessoal totais;
    return calcularResultado(*b.linha, par, *b.execucao, *b.resultado, *b.resumo, totais);
}

// A chain, so that every trial makes the same stations whatever the draws: with a cycle
// of 10, operations 1 and 2 (9) fill station 1; operation 3 (25: three workers) opens
// station 2 and 4 (3) joins it; 5 is of class E and opens station 3, 6 joins it.
inline LinhaMontagem linhaCadeia() {
    return linhaDe({{inteiro(4), "P", 1, 0, {}, 12},
                    {inteiro(5), "P", 1, 0, {1}, 7},
                    {inteiro(25), "P", 1, 0, {2}, 7},
                    {inteiro(3), "P", 1, 0, {3}, 3},
                    {inteiro(2), "E", 2, 0, {4}, 12},
                    {inteiro(6), "E", 3, 2, {5}, 12}});
}

// ---- Files and runs ------------------------------------------------------------------------

inline std::string lerTudo(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// The line as a .LIN, dated 15/03/95 when its header holds no date, as the editor would
// have it (a tool warns of a date out of range).
inline void gravarLinha(const fs::path& p, const LinhaMontagem& l) {
    CabecalhoLinha c = l.cabecalho;
    if (c.dia == 0 && c.mes == 0) {
        c.dia = 15;
        c.mes = 3;
        c.ano = 95;
    }
    const std::vector<std::uint8_t> b = imagemLinha(c, l.operacoes, l.numOperacoes);
    std::ofstream f(p, std::ios::binary);
    f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

struct Execucao {
    int codigo = -1;
    std::string saida;
    std::string erro;
};

// A fresh directory for each test, and the tools run in it by the shell.
class DiretorioTeste : public testing::Test {
protected:
    void SetUp() override {
        char modelo[] = "/tmp/korventa-saidas-XXXXXX";
        ASSERT_NE(::mkdtemp(modelo), nullptr);
        dir_ = modelo;
    }
    void TearDown() override {
        std::error_code e;
        fs::remove_all(dir_, e);
    }
    Execucao rodar(const char* programa, const std::string& argumentos) const {
        const std::string comando =
            "cd '" + dir_.string() + "' && '" + programa + "' " + argumentos + " >.saida 2>.erro";
        const int estado = std::system(comando.c_str());
        Execucao r;
        r.codigo = WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
        r.saida = lerTudo(dir_ / ".saida");
        r.erro = lerTudo(dir_ / ".erro");
        fs::remove(dir_ / ".saida");
        fs::remove(dir_ / ".erro");
        return r;
    }
    // The names in the directory, for "nothing was written".
    std::vector<std::string> arquivos() const {
        std::vector<std::string> r;
        for (const auto& e : fs::directory_iterator(dir_)) r.push_back(e.path().filename());
        std::sort(r.begin(), r.end());
        return r;
    }

    fs::path dir_;
};

// ---- Pixels --------------------------------------------------------------------------------

struct Rgb {
    int r = 0, g = 0, b = 0;
};

inline Rgb rgb(ferramentas::Cor c) {
    return {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
            static_cast<int>(std::lround(c.b * 255))};
}

inline bool perto(Rgb a, Rgb b, int tolerancia = 3) {
    return std::abs(a.r - b.r) <= tolerancia && std::abs(a.g - b.g) <= tolerancia &&
           std::abs(a.b - b.b) <= tolerancia;
}

inline bool branco(Rgb c) {
    return perto(c, {255, 255, 255}, 2);
}

// Grey: the three channels alike, neither white nor black.
inline bool cinza(Rgb c) {
    return std::abs(c.r - c.g) <= 3 && std::abs(c.g - c.b) <= 3 && c.r > 60 && c.r < 250;
}

// A PNG read back; coordinates in the points of the page it was drawn on.
class ImagemPng {
public:
    explicit ImagemPng(const std::vector<std::uint8_t>& bytes, double larguraPontos) {
        Leitura l{bytes, 0};
        s_ = cairo_image_surface_create_from_png_stream(&ImagemPng::ler, &l);
        valida_ = cairo_surface_status(s_) == CAIRO_STATUS_SUCCESS;
        if (valida_) escala_ = cairo_image_surface_get_width(s_) / larguraPontos;
    }
    ~ImagemPng() { cairo_surface_destroy(s_); }
    ImagemPng(const ImagemPng&) = delete;
    ImagemPng& operator=(const ImagemPng&) = delete;

    bool valida() const { return valida_; }
    double escala() const { return escala_; }
    int largura() const { return cairo_image_surface_get_width(s_); }
    int altura() const { return cairo_image_surface_get_height(s_); }

    // The pixel under the point (x, y) of the page.
    Rgb em(double x, double y) const { return pixel(px(x), px(y)); }
    Rgb pixel(int x, int y) const {
        x = std::clamp(x, 0, largura() - 1);
        y = std::clamp(y, 0, altura() - 1);
        const unsigned char* d = cairo_image_surface_get_data(s_);
        std::uint32_t v;
        std::memcpy(&v, d + y * cairo_image_surface_get_stride(s_) + x * 4, 4);
        return {static_cast<int>((v >> 16) & 255), static_cast<int>((v >> 8) & 255),
                static_cast<int>(v & 255)};
    }
    int px(double pontos) const { return static_cast<int>(std::floor(pontos * escala_)); }

private:
    struct Leitura {
        const std::vector<std::uint8_t>& bytes;
        std::size_t pos;
    };
    static cairo_status_t ler(void* f, unsigned char* dados, unsigned int n) {
        auto* l = static_cast<Leitura*>(f);
        if (l->pos + n > l->bytes.size()) return CAIRO_STATUS_READ_ERROR;
        std::memcpy(dados, l->bytes.data() + l->pos, n);
        l->pos += n;
        return CAIRO_STATUS_SUCCESS;
    }

    cairo_surface_t* s_ = nullptr;
    bool valida_ = false;
    double escala_ = 1;
};

inline std::vector<std::uint8_t> bytesDe(const std::string& s) {
    return {s.begin(), s.end()};
}

} // namespace korventa::teste
