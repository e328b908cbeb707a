#pragma once
#include <map>
#include <string>

#include "game/library/foundation/Signal.h"
#include "game/library/meta/BigNum.h"

namespace ZelkoTools {

// Big numbers by id; every change raises e_onBigNumChange(stored number, the number passed in).
class BigNumStore {
public:
    std::map<std::string, BigNum> Data;
    Signal<BigNum, BigNum> e_onBigNumChange;

    // The stored number itself; for an empty or missing id a new zero number (not stored).
    BigNum& Get(const std::string& a_id);
    bool Add(const BigNum* a_addMe);
    bool Add(const BigNum& a_addMe) { return Add(&a_addMe); }
    bool Remove(const BigNum* a_removeMe);
    bool Remove(const BigNum& a_removeMe) { return Remove(&a_removeMe); }
    bool Has(const BigNum& a_num) const;

private:
    BigNum m_scratch;  // handed out for ids that are not stored
};

void to_json(nlohmann::json& j, const BigNumStore& s);
void from_json(const nlohmann::json& j, BigNumStore& s);

}  // namespace ZelkoTools
