#pragma once
#include <gmpxx.h>
#include <nlohmann/json.hpp>

#include <string>

namespace ZelkoTools {

// An amount without an upper bound, named by id.
class BigNum {
public:
    std::string id = "None";
    mpz_class amount = 0;

    BigNum() = default;
    BigNum(std::string a_id, mpz_class a_amount) : id(std::move(a_id)), amount(std::move(a_amount)) {}
    // Copying an absent number gives the default one.
    static BigNum CopyOf(const BigNum* a_other) { return a_other ? *a_other : BigNum(); }

    // amount × round_half_even(coef × 100) / 100, cut towards zero; nothing for exactly 1.
    void ApplyCoef(double a_coef);
    std::string AmountText() const { return amount.get_str(); }
    std::string ToString() const;
};

void to_json(nlohmann::json& j, const BigNum& n);
void from_json(const nlohmann::json& j, BigNum& n);

}  // namespace ZelkoTools
