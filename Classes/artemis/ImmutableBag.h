#pragma once

namespace artemis {

/// Read-only face of a Bag, handed to systems and callers that must not change the list.
template <typename E> class ImmutableBag {
public:
    /// The slot's value, or a null (value-initialised) element when the index is out of range.
    virtual E get(int index) const = 0;
    virtual int getCapacity() const = 0;
    virtual int getCount() const = 0;
    virtual bool isEmpty() const = 0;
    virtual ~ImmutableBag() = default;
};

} // namespace artemis
