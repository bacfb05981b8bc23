// Converts the start-up picture from a 640 x 200 PBM (black = drawn) into identif.des:
// the width minus one and the height minus one as little-endian 16-bit words, then 200
// rows of 80 bytes, leftmost pixel in the top bit, bit set = drawn, then zeros up to
// 16,128 bytes (126 records of 128 bytes).
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int largura = 640;
constexpr int altura = 200;
constexpr std::size_t tamanhoDes = 16128;

// Reads one header number, skipping blanks and '#' comments.
bool lerNumero(const std::string& s, std::size_t& i, int& n) {
    for (;;) {
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
        if (i < s.size() && s[i] == '#') {
            while (i < s.size() && s[i] != '\n') ++i;
            continue;
        }
        break;
    }
    if (i >= s.size() || !std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    n = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) && n < 100000) {
        n = n * 10 + (s[i++] - '0');
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: pbm_para_des IMAGEM.pbm identif.des\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (s.size() < 2 || s[0] != 'P' || (s[1] != '4' && s[1] != '1')) {
        std::cerr << argv[1] << ": not a PBM picture\n";
        return 1;
    }
    std::size_t i = 2;
    int w = 0, h = 0;
    if (!lerNumero(s, i, w) || !lerNumero(s, i, h) || w != largura || h != altura) {
        std::cerr << argv[1] << ": the picture must be 640 x 200\n";
        return 1;
    }
    std::vector<std::uint8_t> des(tamanhoDes, 0);
    des[0] = (largura - 1) & 0xFF;
    des[1] = (largura - 1) >> 8;
    des[2] = (altura - 1) & 0xFF;
    des[3] = (altura - 1) >> 8;
    if (s[1] == '4') {
        ++i; // the single blank after the header
        if (s.size() < i + static_cast<std::size_t>(altura * largura / 8)) {
            std::cerr << argv[1] << ": the picture is cut short\n";
            return 1;
        }
        for (std::size_t k = 0; k < static_cast<std::size_t>(altura * largura / 8); ++k) {
            des[4 + k] = static_cast<std::uint8_t>(s[i + k]);
        }
    } else {
        for (int p = 0; p < largura * altura; ++p) {
            while (i < s.size() && s[i] != '0' && s[i] != '1') ++i;
            if (i >= s.size()) {
                std::cerr << argv[1] << ": the picture is cut short\n";
                return 1;
            }
            if (s[i++] == '1') des[4 + static_cast<std::size_t>(p / 8)] |= 0x80 >> (p % 8);
        }
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(des.data()), static_cast<std::streamsize>(des.size()));
    if (!out) {
        std::cerr << argv[2] << ": cannot write\n";
        return 1;
    }
    return 0;
}
