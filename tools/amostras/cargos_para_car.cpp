// Turns the readable sample job-position list into KORVENTA.CAR: a 29-byte header
// (day, month, year, text of 25), 19 filler bytes, then 48-byte entries (code, name of
// 45). Texts are padded with blanks to the whole width, as the editor stores them.
#include <cstdint>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

void texto(std::vector<std::uint8_t>& d, std::size_t pos, const std::string& s, std::size_t room) {
    d[pos] = static_cast<std::uint8_t>(room);
    for (std::size_t i = 0; i < room; ++i) {
        d[pos + 1 + i] = static_cast<std::uint8_t>(i < s.size() ? s[i] : ' ');
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: cargos_para_car cargos.txt KORVENTA.CAR\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    std::string linha;
    std::vector<std::uint8_t> car(48, 0);
    bool cabecalho = false;
    int numero = 0;
    while (std::getline(in, linha)) {
        ++numero;
        if (linha.empty() || linha[0] == '#') continue;
        const auto sep = linha.find(';');
        if (sep == std::string::npos) {
            std::cerr << argv[1] << ":" << numero << ": expected ';'\n";
            return 1;
        }
        const std::string a = linha.substr(0, sep), b = linha.substr(sep + 1);
        if (!cabecalho) {
            if (a.size() != 8 || a[2] != '/' || a[5] != '/' || b.size() > 25) {
                std::cerr << argv[1] << ":" << numero << ": expected DD/MM/AA;TEXT\n";
                return 1;
            }
            car[0] = static_cast<std::uint8_t>(std::stoi(a.substr(0, 2)));
            car[1] = static_cast<std::uint8_t>(std::stoi(a.substr(3, 2)));
            car[2] = static_cast<std::uint8_t>(std::stoi(a.substr(6, 2)));
            texto(car, 3, b, 25);
            cabecalho = true;
            continue;
        }
        const unsigned long codigo = std::stoul(a);
        if (codigo > 65535 || b.size() > 45 || car.size() >= 48 * 76) {
            std::cerr << argv[1] << ":" << numero << ": code above 65535, name above 45 "
                      << "characters or more than 75 job positions\n";
            return 1;
        }
        const std::size_t pos = car.size();
        car.resize(pos + 48, 0);
        car[pos] = static_cast<std::uint8_t>(codigo);
        car[pos + 1] = static_cast<std::uint8_t>(codigo >> 8);
        texto(car, pos + 2, b, 45);
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(car.data()), static_cast<std::streamsize>(car.size()));
    return out ? 0 : 1;
}
