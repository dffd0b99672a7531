#pragma once
// The window classes of the contracts area, by name for the window registry.
void RegisterContractForms();
