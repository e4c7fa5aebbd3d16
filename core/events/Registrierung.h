#pragma once
// Registries that the areas fill at start.
