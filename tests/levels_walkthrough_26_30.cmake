# Walkthroughs of levels 26 to 30 (rr_level_walkthrough is defined in levels_walkthrough.cmake).
