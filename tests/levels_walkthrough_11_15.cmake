# Walkthroughs of levels 11 to 15 (rr_level_walkthrough is defined in levels_walkthrough.cmake).
