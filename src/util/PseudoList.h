#pragma once
// A shuffle bag: every entry appears `randomness` times in the draw order, which is reshuffled
// when it is used up. Fields are public so the store can write and read bags.
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Random.h"

namespace pellix {

template <class T>
class PseudoList {
public:
    std::vector<T> items;     // distinct entries
    std::vector<T> list;      // draw order
    int randomness = 1;       // copies of each entry in `list`
    int index = 0;            // next draw
    bool savedItems = false;  // `items` unchanged since the store last wrote them
    bool savedList = false;   // `list` likewise
    RandomStream* stream = nullptr;  // shuffles with this generator instead of the main one

    explicit PseudoList(int randomness_ = 1) : randomness(randomness_) { Clear(); }

    void Clear() {
        items.clear();
        list.clear();
        savedItems = false;
        savedList = false;
    }

    void Add(const T& item) {
        items.push_back(item);
        GenerateList();
        savedItems = false;
    }

    void GenerateList() {
        list.clear();
        for (const T& item : items)
            for (int i = 0; i < randomness; ++i) list.push_back(item);
        savedList = false;
    }

    void Shuffle() {
        if (list.empty()) return;
        for (int n = static_cast<int>(list.size()); n >= 1; --n) {
            const int j = stream ? stream->Range(0, n) : Random::Range(0, n);
            std::swap(list[n - 1], list[j]);
        }
        index = 0;
        savedList = false;
    }

    T GetNext() {
        if (list.empty()) return T{};
        // A bag loaded with a position outside its list starts a fresh order instead of
        // reading past the end.
        if (index < 0 || index >= static_cast<int>(list.size())) Shuffle();
        T value = list[index];
        ++index;
        if (index >= static_cast<int>(list.size())) Shuffle();
        return value;
    }

    void Load(int index_, std::vector<T> items_, std::vector<T> list_) {
        index = index_;
        items = std::move(items_);
        list = std::move(list_);
        savedItems = true;
        savedList = true;
    }
    void ForceSave() {
        savedItems = false;
        savedList = false;
    }

    int GetIndex() const { return index; }
    int GetRandomness() const { return randomness; }
    const std::vector<T>& GetItems() const { return items; }
    const std::vector<T>& GetList() const { return list; }

    // True when that array needs writing; either way it counts as written afterwards.
    bool SaveItems() {
        const bool need = !savedItems;
        savedItems = true;
        return need;
    }
    bool SaveList() {
        const bool need = !savedList;
        savedList = true;
        return need;
    }

    // "( index-randomness " then the draw order from the next draw on, wrapping, then " )".
    std::string ToString() const {
        std::string s = "( " + std::to_string(index) + "-" + std::to_string(randomness) + " ";
        const int n = static_cast<int>(list.size());
        const int start = index < 0 ? 0 : (index > n ? n : index);
        for (int i = start; i < n; ++i) s += ElementText(list[i]) + ",";
        for (int i = 0; i < start; ++i) s += ElementText(list[i]) + ",";
        return s + " )";
    }

private:
    static std::string ElementText(const T& v) {
        if constexpr (std::is_arithmetic_v<T>) {
            return std::to_string(v);
        } else if constexpr (std::is_pointer_v<T>) {
            return v == nullptr ? "null" : "card";
        } else {
            return "?";
        }
    }
};

}  // namespace pellix
