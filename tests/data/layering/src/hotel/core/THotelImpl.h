/*
 * An empty class, so including it brings in no other header.
 */
#pragma once
class THotelImpl {};
