#pragma once

// The maker's contact lines and link targets shown by the About box, kept in
// one place so that a distributor can change them.
namespace Contacts {
inline constexpr const char *kCompanyLine = "Vesk Agronomia Digitale 2026";
inline constexpr const char *kLocalityLine = "Servizio Irrigazioni - Via dei Campi 12";
inline constexpr const char *kTownLine = "45100 Rovigo (RO)";
inline constexpr const char *kPhoneLine = "Tel. 0425 000000";
inline constexpr const char *kIrrigationMail = "irrigazioni@vesk.example.org";
inline constexpr const char *kItServiceMail = "servizio.informatico@vesk.example.org";
inline constexpr const char *kDownloadPage = "https://www.vesk.example.org/tervanola/aggiornamenti";
} // namespace Contacts
