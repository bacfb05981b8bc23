// The program over any platform: start-up, splash, main menu. Ends through the fatal
// end (terminarPrograma), never by returning.
#pragma once

namespace korventa {
namespace plataforma {
class Plataforma;
}

[[noreturn]] void executarPrograma(plataforma::Plataforma& p);

} // namespace korventa
