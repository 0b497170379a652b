#include "gamedb/store/name_list.h"

#include "platform/codepage.h"

std::string StorableName(std::string_view name) {
    // CP1251 has one byte a character, so cutting bytes cuts characters.
    std::string s(name.substr(0, MaxNameLength));
    for (char& c : s)
        if (c == '\r' || c == '\n' || c == '\0') c = ' ';
    return s;
}

std::uint32_t TNameList::Find(std::string_view name) const {
    const auto it = m_index.find(Cp1251LowerString(name));
    return it == m_index.end() ? NoName : it->second;
}

void TNameList::Append(std::string name) {
    const std::size_t i = m_names.size();
    if (i < MaxNamesPerList) m_index.emplace(Cp1251LowerString(name), static_cast<std::uint32_t>(i));
    m_names.push_back(std::move(name));
}

void TNameList::Clear() {
    m_names.clear();
    m_index.clear();
}

void TNameList::Truncate(std::size_t size) {
    while (m_names.size() > size) {
        const auto it = m_index.find(Cp1251LowerString(m_names.back()));
        // A later name equal to an earlier one never entered the index (emplace keeps the first),
        // so an entry that points below the cut belongs to a name that stays.
        if (it != m_index.end() && it->second >= size) m_index.erase(it);
        m_names.pop_back();
    }
}
