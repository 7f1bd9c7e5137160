#pragma once

#include <string>

// The addresses the game links to. Hosts and the application identifier are settings (with
// public defaults); the paths are the game's own.
namespace app_links {

std::string applicationIdentifier();
std::string productName();

// The app's page in the store app, and on the store's web site (the link a share carries).
std::string storeAppLink();
std::string storeWebLink();
// The maker's developer page on the store's web site.
std::string developerPage();

std::string youtubeChannel();
std::string twitterPage();
std::string facebookPage();
std::string instagramPage();

}  // namespace app_links
