#include "persistence/SaveMerge.h"

#include <algorithm>

#include "persistence/KaDevices.h"

namespace pellix {

CloudDictionary SaveMerge::MergeDictionaries(const CloudDictionary& localDict,
                                             const CloudDictionary& serverDict) {
    CloudDictionary result = CloudDictionary::CopyOf(serverDict);
    localDict.ForEach([&](const std::string& key, const CloudValue& local) {
        const CloudValue* server = serverDict.Find(key);
        if (!server) {
            result.Add(key, local);
            return;
        }
        const bool serverAbsent = std::holds_alternative<std::monostate>(*server);
        if (const auto* i = std::get_if<int32_t>(&local)) {
            if (const auto* s = std::get_if<int32_t>(server))
                result.Set(key, std::max(*i, *s));
            else if (serverAbsent)
                result.Set(key, *i);
        } else if (const auto* l = std::get_if<int64_t>(&local)) {
            if (const auto* s = std::get_if<int64_t>(server))
                result.Set(key, std::max(*l, *s));
            else if (serverAbsent)
                result.Set(key, *l);
        } else if (const auto* str = std::get_if<std::string>(&local)) {
            const auto* s = std::get_if<std::string>(server);
            const bool own =
                !KaDevices::localId.empty() && key.find(KaDevices::localId) != std::string::npos;
            if (own || serverAbsent || (s && s->empty()))
                result.Set(key, *str);
            else if (s)
                result.Set(key, *s);
        }
        // Booleans and absent local values keep the server's value.
    });
    return result;
}

}  // namespace pellix
