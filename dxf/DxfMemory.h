#pragma once
// Bytes owned once and never moved while they live (views point into them),
// left uninitialised until they are written.

#include <cstddef>
#include <memory>
#include <string_view>

class DxfBytes {
public:
    DxfBytes() = default;
    explicit DxfBytes(std::size_t size) : p_(size ? new char[size] : nullptr), n_(size) {}
    static DxfBytes copy(std::string_view s);

    char* data() { return p_.get(); }
    const char* data() const { return p_.get(); }
    std::size_t size() const { return n_; }
    std::string_view view() const { return std::string_view(p_.get(), n_); }

private:
    std::unique_ptr<char[]> p_;
    std::size_t n_ = 0;
};
