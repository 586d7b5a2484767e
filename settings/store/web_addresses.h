// The addresses that the programs open in the user's browser.
#pragma once

inline constexpr char directXDownloadUrl[] = "https://www.microsoft.com/download/details.aspx?id=35";
inline constexpr char faqUrl[] = "https://quillmere.vantorin.example/faq.html";
inline constexpr char homePageUrlEnglish[] = "https://quillmere.vantorin.example/";
inline constexpr char homePageUrlRussian[] = "https://quillmere.vantorin.example/ru/";
