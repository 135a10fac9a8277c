/*
 * Destroys owned components first to last, an order std::vector does not promise.
 */
#include "TComponent.h"

TComponent::~TComponent()
{
    for (auto& component : components_)
        component.reset();
}
