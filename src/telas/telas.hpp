// The screen and form framework, for the subsystems above it.
#pragma once

#include "nucleo/mensagens.hpp"
#include "telas/biblioteca_telas.hpp"
#include "telas/campos.hpp"
#include "telas/editor_campos.hpp"
#include "telas/janelas.hpp"
#include "telas/menus.hpp"
#include "telas/teclado.hpp"
