#pragma once

#include "TObject.h"

#include <memory>
#include <vector>

// An object that owns the components created on it and destroys them with itself, in the order
// they were created.
class TComponent : public TObject {
public:
    ~TComponent() override;

protected:
    TComponent() = default;

    template <class T, class Owner>
    T* Own(Owner& owner)
    {
        auto component = std::make_unique<T>(owner);
        T* created = component.get();
        components_.push_back(std::move(component));
        return created;
    }

private:
    std::vector<std::unique_ptr<TComponent>> components_;
};
