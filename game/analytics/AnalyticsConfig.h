#pragma once
#include <string>

// Keys of the analytics services, read from "config/analytics_config.json" in the content folder
// (a file of the same name in the data folder overrides it). Missing values stay empty; the
// services then refuse to start and say so in the log.
struct AnalyticsConfig {
    std::string AppMetricaApiKey;
    std::string AppsFlyerDevKey;

    static AnalyticsConfig Load();
};
