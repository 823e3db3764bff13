#pragma once
// A broadcast list of handlers, called in the order they were attached. Handlers may attach or
// detach others while it is raised; those changes apply from the next raise.
#include <functional>
#include <utility>
#include <vector>

namespace pellix {

template <class... Args>
class CloudEvent {
public:
    using Handler = std::function<void(Args...)>;
    int Add(Handler handler) {
        handlers_.push_back({nextId_, std::move(handler)});
        return nextId_++;
    }
    void Remove(int id) {
        std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
    }
    void Clear() { handlers_.clear(); }
    size_t size() const { return handlers_.size(); }
    void Invoke(Args... args) const {
        const auto snapshot = handlers_;
        for (const auto& h : snapshot)
            if (h.second) h.second(args...);
    }

private:
    std::vector<std::pair<int, Handler>> handlers_;
    int nextId_ = 1;
};

using KeysLoadedEvent = CloudEvent<const std::vector<std::string>&>;

}  // namespace pellix
