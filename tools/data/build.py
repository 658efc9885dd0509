#!/usr/bin/env python3
"""Regenerates every file of resources/data from Debian and npm packages, in order.
Downloads go to $ZELVAN_DATA_WORK (default /tmp/zelvan-data), never into the repository."""

import catalogs
import corrections
import en_table
import general
import mozilla
import pairs
import prose
import readme
import shorthand
import vi_tables

if __name__ == "__main__":
    for step in (catalogs, mozilla, prose, general, vi_tables, en_table, pairs, corrections,
                 shorthand, readme):
        step.main()
