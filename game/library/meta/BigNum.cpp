#include "game/library/meta/BigNum.h"

#include <cmath>

namespace ZelkoTools {

void BigNum::ApplyCoef(double a_coef) {
    if (a_coef == 1.0) return;
    // nearbyint under the default rounding mode sends halves to the even neighbour.
    long p = std::lrint(std::nearbyint(a_coef * 100.0));
    mpz_class scaled = amount * p;
    mpz_tdiv_q_ui(amount.get_mpz_t(), scaled.get_mpz_t(), 100);
}

std::string BigNum::ToString() const { return "BigNum [ " + id + " , " + amount.get_str() + " ]"; }

// The amount travels as decimal text so no digit is lost in a JSON reader.
void to_json(nlohmann::json& j, const BigNum& n) { j = nlohmann::json{{"id", n.id}, {"amount", n.amount.get_str()}}; }

void from_json(const nlohmann::json& j, BigNum& n) {
    n.id = j.value("id", std::string("None"));
    n.amount = 0;
    if (!j.contains("amount")) return;
    const auto& a = j["amount"];
    if (a.is_number_integer()) {
        n.amount = mpz_class(std::to_string(a.get<long long>()));
    } else if (a.is_string()) {
        if (n.amount.set_str(a.get<std::string>(), 10) != 0) throw std::invalid_argument("BigNum amount is not a whole number");
    } else {
        throw std::invalid_argument("BigNum amount is not a whole number");
    }
}

}  // namespace ZelkoTools
