#pragma once

// Makes the rating, sharing and social components known to scene files.
void registerSocialComponents();
