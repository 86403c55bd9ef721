// The catalogue of business types, grouped into categories in display order, and the lookups the
// wizard and the selector make over it.
import type { BusinessType } from '../backend';

/** Category ids of the catalogue. */
export type BusinessCategoryId = 'principal' | 'otros';

/** One type of business; `id` is what `businesses.business_type` stores. */
export interface BusinessTypeEntry {
  id: BusinessType;
  name: string;
  category: BusinessCategoryId;
}

/** A group of types with its display name and emoji. */
export interface BusinessCategory {
  id: BusinessCategoryId;
  name: string;
  emoji: string;
  types: readonly BusinessTypeEntry[];
}

const principal = (id: BusinessType, name: string): BusinessTypeEntry => ({ id, name, category: 'principal' });

export const BUSINESS_TYPE_CATEGORIES: readonly BusinessCategory[] = [
  {
    id: 'principal',
    name: 'Principales',
    emoji: '🏪',
    types: [
      principal('colmado', 'Colmado'),
      principal('mini_market', 'Mini Market'),
      principal('bodega', 'Bodega'),
      principal('licoreria', 'Licorería'),
      principal('farmacia', 'Farmacia'),
      principal('reposteria', 'Repostería'),
      principal('restaurante', 'Restaurante'),
      principal('tienda_ropa', 'Tienda de Ropa'),
    ],
  },
  {
    id: 'otros',
    name: 'Otros',
    emoji: '📦',
    types: [{ id: 'otro', name: 'Otro Negocio', category: 'otros' }],
  },
];

/** The type for which the owner writes the kind of business in their own words. */
export const OTHER_BUSINESS_TYPE: BusinessType = 'otro';

/** Display name of a type id; "Otro" for an id the catalogue does not hold. */
export function businessTypeLabel(id: string): string {
  for (const category of BUSINESS_TYPE_CATEGORIES) {
    const found = category.types.find((type) => type.id === id);
    if (found) return found.name;
  }
  return 'Otro';
}

/**
 * The types shown for a category filter (null: all, in catalogue order) and a search text, which
 * matches anywhere in the lower-cased name and is not trimmed.
 */
export function visibleBusinessTypes(category: BusinessCategoryId | null, search: string): BusinessTypeEntry[] {
  const pool = BUSINESS_TYPE_CATEGORIES.filter((c) => category === null || c.id === category).flatMap((c) => c.types);
  if (search === '') return pool;
  const needle = search.toLowerCase();
  return pool.filter((type) => type.name.toLowerCase().includes(needle));
}

/** The caption under a card: the category's emoji and the first word of its name. */
export function categoryCaption(id: BusinessCategoryId): string {
  const category = BUSINESS_TYPE_CATEGORIES.find((c) => c.id === id);
  return category ? `${category.emoji} ${category.name.split(' ')[0]}` : '';
}
