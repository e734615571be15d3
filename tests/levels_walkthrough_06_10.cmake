# Walkthroughs of levels 6 to 10 (rr_level_walkthrough is defined in levels_walkthrough.cmake).
