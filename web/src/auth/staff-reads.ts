// Reads of the signed-in user's staff profile rows. They only feed choices on screen, so a refused
// read or an answer that is not a list counts as no rows.
import { createClient } from '../backend';
import { rowsOf, type Row } from './profiles';

type StaffTable = 'app_users' | 'supplier_users';

/** The user's active rows of a staff table, with the caller's select list (embeddings included). */
export async function readActiveStaff(table: StaffTable, userId: string, columns: string): Promise<Row[]> {
  const { data, error } = await createClient()
    .from(table)
    .select(columns)
    .eq('auth_uid', userId)
    .eq('is_active', true);
  return error ? [] : rowsOf(data);
}
