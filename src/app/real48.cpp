// Placeholder until the arithmetic lands.
#include "app/real48.hpp"
